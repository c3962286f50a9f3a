#pragma once

// CVenetianEffect: the "Venetian" image effect (kind 8): the picture cut into
// equal slats, vertical or horizontal, each turning about its own hinge edge
// (the left edge, or the top edge) until it stands edge-on at p = 1. Any
// other orientation, and no folds, draw no slats.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CVenetianEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 8;
    CVenetianEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
