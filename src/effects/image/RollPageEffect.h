#pragma once

// CRollPageEffect: the "Page Roll" image effect (kind 6): the picture rolls
// up like a sheet from one of its sides; the flat part shrinks by the
// distance rolled while a cylinder of the chosen radius, textured with the
// band of the picture it has taken up, travels across it. A side outside
// 0..3 draws the picture flat.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CRollPageEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 6;
    CRollPageEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
