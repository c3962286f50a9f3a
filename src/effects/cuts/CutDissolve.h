#pragma once

// CCutDissolve: the "Dissolve" cut: the picture fades, alpha 1 - p, with
// the saturating blend (GL_SRC_ALPHA_SATURATE, GL_ONE) that composes front
// to back, so that a Dissolve out drawn before a Dissolve in of the same
// length cross-fades the two pictures in an output cleared to no alpha.

#include "effects/cuts/CutEffect.h"

namespace orvia {

class CCutDissolve : public CCutEffect
{
public:
    explicit CCutDissolve(std::unique_ptr<CCutEffectParams> params) : CCutEffect(std::move(params)) {}

protected:
    void Draw(int32_t frame, int32_t field) override;
};

} // namespace orvia
