#pragma once

// CCutPageTurnParams: the Page Turn cut's direction (the corner or edge lifted
// first, eight; default 7 "Lower Right") and fade flag. Its record after the
// base one: version 1, direction, fade (any non-zero word reads as set);
// registry "FADE %s", "DIRECTION %s".

#include "effects/cuts/CutDirectedParams.h"

namespace orvia {

class CCutPageTurnParams : public CCutDirectedParams
{
public:
    static constexpr int32_t kDefaultDirection = 7;
    CCutPageTurnParams();
    std::unique_ptr<CCutEffectParams> Clone() const override { return std::make_unique<CCutPageTurnParams>(*this); }
};

} // namespace orvia
