#pragma once

// CZoomEffect: the "Zoom" image effect (kind 9): the picture shrinks by 1 - p
// towards one of nine anchors; its percentage runs 0 to 100 over an effect
// that is not reversed.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CZoomEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 9;
    CZoomEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
