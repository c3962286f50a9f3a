#pragma once

// CMatrixEffect: the "Matrix" image effect (kind 4): the picture cut into
// a grid of tiles that slide apart from the centre, each in proportion to
// its distance from it; a single tile across or down stays at the centre.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CMatrixEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 4;
    CMatrixEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;

private:
    int32_t m_steps = 0;
};

} // namespace orvia
