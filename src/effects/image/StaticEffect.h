#pragma once

// CStaticEffect: the "Static" image effect (kind 1): it prepares nothing and
// draws nothing over its frames; a reversed Static plays by its mirrored
// frames (the field index mirrored within the node's range).

#include "effects/image/ImageEffect.h"

namespace orvia {

class CStaticEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 1;
    CStaticEffect();
    bool CanReverseByFrames() const override { return true; }

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
