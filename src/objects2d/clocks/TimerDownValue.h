#pragma once

// CTimerDownValue: a timer counting down from its start value (by default
// the format's maximum); it raises its owner's end alarm once the remaining
// time falls to half a display unit and stops its owner at exactly zero.

#include "objects2d/clocks/TimerValue.h"

namespace orvia {

class CTimerDownValue : public CTimerValue
{
public:
    using CTimerValue::CTimerValue;
    // Also keeps the literal format as the owner's "_Literal Format".
    int32_t SetFormat(const std::string& pattern) override;
    double Tick(double now) override;
    double GetDefaultStartValue() const override { return GetMaximum(); }
    bool IsDown() const override { return true; }
};

} // namespace orvia
