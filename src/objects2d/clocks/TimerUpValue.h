#pragma once

// CTimerUpValue: a timer counting up from its start value; it stops its
// owner at the format's maximum.

#include "objects2d/clocks/TimerValue.h"

namespace orvia {

class CTimerUpValue : public CTimerValue
{
public:
    using CTimerValue::CTimerValue;
    double Tick(double now) override;
    double GetDefaultStartValue() const override { return 0.0; }
    bool IsDown() const override { return false; }
};

} // namespace orvia
