#pragma once

// ThreadLogTimer: for the life of a scope, makes a timer the calling
// thread's log timer, started, so that the member's LogTimed lines carry
// the seconds since it began; the previous timer comes back afterwards.
// A null timer (logging off) changes nothing.

#include "platform/log/Logger.h"
#include "platform/timer/PrecisionTimer.h"

namespace orvia::automation {

class ThreadLogTimer
{
public:
    explicit ThreadLogTimer(CPrecisionTimer* timer) : m_on(timer != nullptr)
    {
        if (!m_on)
            return;
        m_previous = CLogger::SetThreadTimer(timer);
        timer->Start();
    }
    ~ThreadLogTimer()
    {
        if (m_on)
            CLogger::SetThreadTimer(m_previous);
    }
    ThreadLogTimer(const ThreadLogTimer&) = delete;
    ThreadLogTimer& operator=(const ThreadLogTimer&) = delete;

private:
    bool m_on;
    CPrecisionTimer* m_previous = nullptr;
};

} // namespace orvia::automation
