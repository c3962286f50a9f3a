#pragma once

// A clock/timer owner for the value tests: a run flag, a time base the test
// sets, and a record of stops, alarms and notification ticks.

#include "objects2d/clocks/ClockTimerOwner.h"

#include <vector>

namespace orvia::test {

class FakeClockOwner : public IClockTimerOwner
{
public:
    bool IsRunning() const override { return running; }
    bool IsAnimating() const override { return animating; }
    void StopFromValue() override
    {
        running = false;
        ++stops;
    }
    bool RaiseEndAlarm() override
    {
        ++alarms;
        return true;
    }
    void FireDueNotifications(int32_t milliseconds) override { ticks.push_back(milliseconds); }
    double TimerNow() override { return now; }
    int64_t WallClockNow() override { return wallClock; }
    std::string GetLiteralFormatProperty() const override { return literal; }
    void SetLiteralFormatProperty(const std::string& value) override { literal = value; }

    bool running = false;
    bool animating = false;
    double now = 1000.0;
    int64_t wallClock = 0;
    std::string literal;
    int stops = 0;
    int alarms = 0;
    std::vector<int32_t> ticks;
};

} // namespace orvia::test
