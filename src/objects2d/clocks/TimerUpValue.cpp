#include "objects2d/clocks/TimerUpValue.h"

#include "objects2d/clocks/ClockTimerOwner.h"

namespace orvia {

double CTimerUpValue::Tick(double now)
{
    double current = GetBase();
    const bool running = Owner() && Owner()->IsRunning();
    if (running)
        current = GetBase() + Elapsed(now);
    if (current >= GetMaximum()) {
        current = GetMaximum();
        SetCurrent(current);
        if (running)
            Owner()->StopFromValue();
    }
    SetCurrent(current);
    NotifyOwner(current);
    return current;
}

} // namespace orvia
