#pragma once

// ThreadEvent: an event one thread sets and others wait for (a play-done
// event, a ready signal), with manual or automatic reset. A thread that must
// keep its messages flowing while it waits uses WaitPumping(event, ...): Set
// then wakes it at once instead of at the next pumping step.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orvia {

class MessageQueue;

class ThreadEvent
{
public:
    enum class ResetMode
    {
        Manual,    // stays set until Reset
        Automatic, // one waiter takes it and it is clear again
    };

    explicit ThreadEvent(ResetMode mode = ResetMode::Manual, bool initiallySet = false);
    ThreadEvent(const ThreadEvent&) = delete;
    ThreadEvent& operator=(const ThreadEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // Takes the signal when the event is set (an automatic event is cleared);
    // false when it is not set. Never blocks.
    bool TryWait();
    // Blocks without handling messages: only for threads nobody sends to.
    // kInfinite (0xFFFFFFFF) waits without limit. True when signalled.
    bool Wait(uint32_t timeoutMs);

    // Queues woken by Set (used by WaitPumping).
    void AddWatcher(const std::shared_ptr<MessageQueue>& queue);
    void RemoveWatcher(const std::shared_ptr<MessageQueue>& queue);

private:
    const ResetMode m_mode;
    mutable std::mutex m_signalLock; // guards m_set and m_watchers
    std::condition_variable m_signalled;
    bool m_set;
    std::vector<std::shared_ptr<MessageQueue>> m_watchers;
};

// Waits for the event while handling the calling thread's messages (see
// WaitPumping in Messaging.h); true when the event was signalled in time.
bool WaitPumping(ThreadEvent& event, uint32_t timeoutMs, uint32_t stepMs = 10);

} // namespace orvia
