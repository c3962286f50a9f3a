#pragma once

// CCutPushParams: the Push cut's direction (ten: the eight compass moves and
// In and Out along the view axis; default 1 "Left") and fade flag. Its
// record after the base one: version 1, direction, fade (any non-zero word
// reads as set); registry "FADE %s", "DIRECTION %s".

#include "effects/cuts/CutDirectedParams.h"

namespace orvia {

class CCutPushParams : public CCutDirectedParams
{
public:
    static constexpr int32_t kDefaultDirection = 1;
    CCutPushParams();
    std::unique_ptr<CCutEffectParams> Clone() const override { return std::make_unique<CCutPushParams>(*this); }
};

} // namespace orvia
