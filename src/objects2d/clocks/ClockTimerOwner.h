#pragma once

// IClockTimerOwner: what a clock or timer value asks of the clock/timer that
// owns it (CClockTimer): its run state, the time bases it counts on, what a
// tick may trigger (stopping, the end alarm, notifications) and the stored
// literal format. Values are tested against a fake owner.

#include <cstdint>
#include <string>

namespace orvia {

class IClockTimerOwner
{
public:
    virtual ~IClockTimerOwner() = default;

    virtual bool IsRunning() const = 0;
    // The clock's own in or out animation is playing.
    virtual bool IsAnimating() const = 0;
    // Stops the owner (as a Stop action at the current time).
    virtual void StopFromValue() = 0;
    // A down timer reached its end; true when an alarm went off.
    virtual bool RaiseEndAlarm() = 0;
    // Fires the time notifications that `milliseconds` has reached.
    virtual void FireDueNotifications(int32_t milliseconds) = 0;
    // The timer's time base now, in seconds (the fields played on the
    // output, or the system's monotonic clock when nothing plays).
    virtual double TimerNow() = 0;
    // The wall clock now, seconds since 1970, read once per frame.
    virtual int64_t WallClockNow() = 0;
    // The stored property "_Literal Format" ("" when absent).
    virtual std::string GetLiteralFormatProperty() const = 0;
    virtual void SetLiteralFormatProperty(const std::string& literal) = 0;
};

} // namespace orvia
