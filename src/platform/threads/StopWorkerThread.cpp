#include "platform/threads/StopWorkerThread.h"

#include "platform/log/Logger.h"
#include "platform/threads/ThreadEvent.h"

#include <algorithm>

namespace orvia {

namespace {

// Waits for the thread's end, setting the stop event before each step.
bool StopWorkerWaitForEnd(const WorkerStopHooks& thread, ThreadEvent* stopEvent, uint32_t timeoutMs)
{
    if (!stopEvent)
        return thread.waitForEnd(timeoutMs);
    const uint32_t step = std::min(timeoutMs, kStopWaitStep);
    uint32_t remaining = timeoutMs;
    for (;;) {
        stopEvent->Set();
        if (thread.waitForEnd(step))
            return true;
        if (timeoutMs != kStopWithoutLimit) {
            if (remaining <= step)
                return false;
            remaining -= step;
        }
    }
}

} // namespace

bool StopWorkerThread(const WorkerStopHooks& thread, ThreadEvent* stopEvent, uint32_t timeoutMs, bool terminate)
{
    if (!thread.waitForEnd)
        return false;
    const bool hasPriority = thread.priority && thread.setPriority;
    const ThreadPriority before = hasPriority ? thread.priority() : ThreadPriority::Normal;
    if (hasPriority)
        thread.setPriority(ThreadPriority::Highest);
    const bool ended = thread.waitForEnd(0) || StopWorkerWaitForEnd(thread, stopEvent, timeoutMs);
    if (hasPriority)
        thread.setPriority(before);
    if (!ended) {
        CLogger::Instance().Log(15, "Main", "Thread %s did not stop within %u ms%s; it is left running",
                                thread.name.empty() ? "(unnamed)" : thread.name.c_str(), timeoutMs,
                                terminate ? " (not ended by force)" : "");
    }
    return ended;
}

} // namespace orvia
