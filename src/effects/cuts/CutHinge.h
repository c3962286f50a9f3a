#pragma once

// CCutHinge: the "Hinge" cut: the picture swings about one of its edges like
// a door, outward or inward (CutGeometry.h), fading with the fade flag; an
// edge outside 0..3 leaves it unrotated.

#include "effects/cuts/CutEffect.h"

namespace orvia {

class CCutHinge : public CCutEffect
{
public:
    explicit CCutHinge(std::unique_ptr<CCutEffectParams> params) : CCutEffect(std::move(params)) {}

protected:
    void Draw(int32_t frame, int32_t field) override;
};

} // namespace orvia
