#pragma once

// CSlideEffect: the "Slide" image effect (kind 11): the flat picture moves
// away by p times its width or height towards one of eight directions.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CSlideEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 11;
    CSlideEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
