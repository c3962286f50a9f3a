#pragma once

// CRollPageEffect: the "Page Roll" image effect (kind 6): the picture rolls
// up like a sheet from one of its sides; the flat part shrinks by the
// distance rolled while a roll of the chosen radius (an 8 x 8 control net
// of rings evaluated on a 40 x 40 mesh), textured with the band of the
// picture it has taken up, travels across it. The scene's playable flag
// decides which is drawn first. A side outside 0..3 draws the picture flat.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CRollPageEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 6;
    CRollPageEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;

private:
    // The roll before the flat part: unless the image's scene has its
    // playable flag clear (an image outside a scene draws it first).
    bool DrawsRollFirst() const;
};

} // namespace orvia
