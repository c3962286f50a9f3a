#pragma once

// CFocusEffect: the "Focus" image effect (kind 10): the picture stretched
// out of an anchor (a corner, an edge's centre or the centre) to L + 1
// times its size at p = 1, a bilinear patch evaluated as a 5 x 5 mesh.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CFocusEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 10;
    CFocusEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
