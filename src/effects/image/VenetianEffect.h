#pragma once

// CVenetianEffect: the "Venetian" image effect (kind 8): the picture cut into
// equal slats, vertical or horizontal, each turning about its own hinge edge
// (the left edge, or the top edge) until it stands edge-on at p = 1. The
// slats turn without perspective: each field draws them under an
// orthographic projection of the output's extent at the picture's depth
// (the node's ZPosition at that field). Any other orientation, and no
// folds, draw no slats.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CVenetianEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 8;
    CVenetianEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
    void BeginBuild(int32_t firstIndex, int32_t lastIndex) override;

private:
    // The projection of the slats: the output's extent at depth `z` (the
    // current matrices and viewport unprojected there), near -100, far 100.
    static void SetOrthoProjection(double z);

    int32_t m_firstIndex = 0; // the build's first field index
};

} // namespace orvia
