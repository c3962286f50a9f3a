#pragma once

// LogTimerScope: times a step for the log. While the scope lives (and timing
// is asked for) a precision timer started at its opening is the calling
// thread's log timer, so that LogTimed lines written inside it carry the time
// since the opening; the thread's earlier timer is put back at its end.

#include "platform/log/Logger.h"
#include "platform/timer/PrecisionTimer.h"

class LogTimerScope
{
public:
    explicit LogTimerScope(bool timing) : m_timing(timing)
    {
        if (m_timing) {
            m_previous = CLogger::SetThreadTimer(&m_timer);
            m_timer.Start();
        }
    }
    ~LogTimerScope()
    {
        if (m_timing) {
            CLogger::SetThreadTimer(m_previous);
        }
    }
    LogTimerScope(const LogTimerScope&) = delete;
    LogTimerScope& operator=(const LogTimerScope&) = delete;

private:
    CPrecisionTimer m_timer;
    CPrecisionTimer* m_previous = nullptr;
    bool m_timing;
};
