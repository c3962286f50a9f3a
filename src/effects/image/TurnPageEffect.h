#pragma once

// CTurnPageEffect: the "Page Turn" image effect (kind 7): a corner or side of
// the picture lifts off the plane (towards the viewer Inside, away from it
// Outside) and travels across it, the page bending as it goes: an 8 x 8 grid
// of control points evaluated on a 24 x 24 mesh (PageCurlGeometry.h). Over
// an effect that is not reversed the page settles flat. A direction outside
// 0..7 draws the page flat.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CTurnPageEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 7;
    CTurnPageEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
