#include "objects2d/clocks/TimerDownValue.h"

#include "objects2d/clocks/ClockTimerOwner.h"

namespace orvia {

int32_t CTimerDownValue::SetFormat(const std::string& pattern)
{
    const int32_t result = CTimerValue::SetFormat(pattern);
    if (result == 0 && Owner())
        Owner()->SetLiteralFormatProperty(Format().GetLiteralFormat());
    return result;
}

double CTimerDownValue::Tick(double now)
{
    double current = GetBase();
    const bool running = Owner() && Owner()->IsRunning();
    if (running)
        current = GetBase() - Elapsed(now);
    if (running && current <= GetResolution() / 2.0)
        Owner()->RaiseEndAlarm();
    if (current <= 0.0) {
        current = 0.0;
        SetCurrent(current);
        if (running)
            Owner()->StopFromValue();
    }
    SetCurrent(current);
    NotifyOwner(current);
    return current;
}

} // namespace orvia
