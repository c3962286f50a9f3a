#pragma once

// CCutPush: the "Push" cut: the picture moves away in one of ten directions
// (p W or p H across, or 2 p along the view axis), fading with the fade
// flag (alpha 1 - p); a direction outside 0..9 leaves it in place.

#include "effects/cuts/CutEffect.h"

namespace orvia {

class CCutPush : public CCutEffect
{
public:
    explicit CCutPush(std::unique_ptr<CCutEffectParams> params) : CCutEffect(std::move(params)) {}

protected:
    void Draw(int32_t frame, int32_t field) override;
};

} // namespace orvia
