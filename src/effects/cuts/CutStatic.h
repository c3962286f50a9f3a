#pragma once

// CCutStatic: the "Static" cut: the picture stands opaque and unchanged for
// the effect's length, with the blend function that is current.

#include "effects/cuts/CutEffect.h"

namespace orvia {

class CCutStatic : public CCutEffect
{
public:
    explicit CCutStatic(std::unique_ptr<CCutEffectParams> params) : CCutEffect(std::move(params)) {}

protected:
    void Draw(int32_t frame, int32_t field) override;
};

} // namespace orvia
