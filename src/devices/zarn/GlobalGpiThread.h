#pragma once

// CGlobalGPIThread: the global GPI worker. It waits on its stop event, its
// reset event and one event per armed GPI input together, without a time
// limit:
//   - the stop event ends the thread;
//   - the reset event closes the armed inputs and arms them afresh
//     (GPI numbers 1 to 32 in order, each through `arm`, which answers the
//     input's event or null when the GPI is not to be armed);
//   - an input's event hands its GPI number to `trigger`, and the worker
//     waits again.
// `trigger` runs on the worker and must not wait for the user-interface
// thread: it posts what it asks for.
//
// While suspended (the boards' GPIs being reconfigured) the worker takes no
// event; what fires meanwhile is taken after Resume.
//
// Stop sets the stop event and waits for the thread's end through the
// worker-thread stopper; a worker that ended (stopped, or its start failed)
// can be started again.

#include "platform/threads/ThreadEvent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {
class MessageQueue;
}

namespace orvia::devices {

class CGlobalGPIThread
{
public:
    using InputArm = std::function<std::shared_ptr<ThreadEvent>(int32_t gpi)>;
    using Trigger = std::function<void(int32_t gpi)>;
    // How long Stop waits for the thread before it gives up.
    static constexpr uint32_t kStopTimeLimitMs = 10000;

    CGlobalGPIThread(InputArm arm, Trigger trigger);
    ~CGlobalGPIThread();
    CGlobalGPIThread(const CGlobalGPIThread&) = delete;
    CGlobalGPIThread& operator=(const CGlobalGPIThread&) = delete;

    // False when it already runs.
    bool Start();
    // Whether the thread still runs its loop.
    bool IsRunning() const { return m_running.load(); }
    // The worker closes its inputs and arms them again.
    void Reset();
    // Asks the loop to end without waiting for it.
    void SignalStop();
    // Asks the loop to end and waits (at most the time limit); true when it ended.
    bool Stop(uint32_t timeLimitMs = kStopTimeLimitMs);

    void Suspend();
    void Resume();

private:
    struct ArmedInput
    {
        int32_t gpi;
        std::shared_ptr<ThreadEvent> event;
    };

    void Run();
    void RebuildWaitList();
    void CloseInputs();
    // 0 stop, 1 reset, 2 + n the n-th armed input.
    size_t WaitForAny();
    void Join();

    InputArm m_arm;
    Trigger m_trigger;
    ThreadEvent m_stop{ThreadEvent::ResetMode::Automatic};
    ThreadEvent m_reset{ThreadEvent::ResetMode::Automatic};
    std::shared_ptr<ThreadEvent> m_ended;

    // The armed inputs in wait order: the worker's alone.
    std::vector<ArmedInput> m_armed;

    // Woken by every event the worker waits on, and by Resume.
    std::shared_ptr<MessageQueue> m_wakeUps;
    std::atomic<bool> m_suspended{false};

    std::atomic<bool> m_running{false};
    std::mutex m_threadLock; // guards m_thread (start, stop, join)
    std::thread m_thread;
};

} // namespace orvia::devices
