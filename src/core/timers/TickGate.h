#pragma once

// TickGate: lets a timer's ticks in, and lets the timer's Stop wait for a
// tick that is under way.
//
// A tick enters the gate while the timer's registry mutex is held (so a Stop
// that has removed the timer from its registry sees every tick that found
// it), leaves it when OnTimer has returned, and never touches the timer after
// that. Close shuts the gate for good and waits until the ticks still inside
// have left - except ticks that run on the calling thread: a tick that stops
// its own timer (or deletes it) must not wait for itself.
//
// Timers hold their gate through a shared_ptr, and every tick takes its own
// reference, so a timer may be destroyed as soon as Close returns, even while
// the last tick is still inside Leave.
//
// A thread that has a message queue keeps serving the messages sent to it
// while it waits (as a sender does), so a tick that sends to the thread that
// is stopping its timer - the canvas view's tick to the user-interface
// thread, say - does not deadlock with it. Posted messages wait.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {

class MessageQueue;

class TickGate
{
public:
    TickGate() = default;
    TickGate(const TickGate&) = delete;
    TickGate& operator=(const TickGate&) = delete;

    // False once the gate is closed: the tick must not run.
    bool Enter();
    void Leave();
    // Refuses further ticks and waits for those inside on other threads.
    void CloseAndWait();

    bool IsClosed() const;

private:
    bool OnlyCallingThreadInsideLocked() const;

    bool WaitServingSends(const std::shared_ptr<MessageQueue>& queue);

    mutable std::mutex m_gateLock; // guards the members below; taken before a waiter's queue lock
    std::condition_variable m_left;
    std::vector<std::thread::id> m_inside; // one entry per tick under way (nested ticks repeat)
    std::vector<std::shared_ptr<MessageQueue>> m_waitingQueues; // woken when a tick leaves
    bool m_closed = false;
};

} // namespace orvia
