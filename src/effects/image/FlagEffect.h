#pragma once

// CFlagEffect: the "Flag" image effect (kind 19): the picture waved like
// cloth in the wind, an 8 x 8 control net whose points swing on a sine
// wave running along the columns or the rows, evaluated as a 40 x 40 mesh.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CFlagEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 19;
    CFlagEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;

private:
    int32_t m_steps = 0;
};

} // namespace orvia
