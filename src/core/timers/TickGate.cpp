#include "core/timers/TickGate.h"

#include "platform/messaging/MessageQueue.h"

#include <algorithm>
#include <optional>

namespace orvia {

bool TickGate::Enter()
{
    std::lock_guard guard(m_gateLock);
    if (m_closed) {
        return false;
    }
    m_inside.push_back(std::this_thread::get_id());
    return true;
}

void TickGate::Leave()
{
    // Notified under the lock: a waiter can only return (and its timer go)
    // after this thread has let go of the gate.
    std::lock_guard guard(m_gateLock);
    const auto it = std::find(m_inside.begin(), m_inside.end(), std::this_thread::get_id());
    if (it != m_inside.end()) {
        m_inside.erase(it);
    }
    m_left.notify_all();
    for (const auto& queue : m_waitingQueues) {
        queue->Notify();
    }
}

void TickGate::CloseAndWait()
{
    const std::shared_ptr<MessageQueue> queue = MessageQueue::CurrentIfAny();
    std::unique_lock guard(m_gateLock);
    m_closed = true;
    if (OnlyCallingThreadInsideLocked()) {
        return;
    }
    if (!queue) {
        m_left.wait(guard, [this] { return OnlyCallingThreadInsideLocked(); });
        return;
    }
    m_waitingQueues.push_back(queue);
    guard.unlock();
    WaitServingSends(queue);
    guard.lock();
    m_waitingQueues.erase(std::find(m_waitingQueues.begin(), m_waitingQueues.end(), queue));
}

bool TickGate::WaitServingSends(const std::shared_ptr<MessageQueue>& queue)
{
    return queue->WaitUntil(
        [this] {
            std::lock_guard guard(m_gateLock);
            return OnlyCallingThreadInsideLocked();
        },
        std::nullopt, false);
}

bool TickGate::IsClosed() const
{
    std::lock_guard guard(m_gateLock);
    return m_closed;
}

bool TickGate::OnlyCallingThreadInsideLocked() const
{
    const std::thread::id self = std::this_thread::get_id();
    return std::all_of(m_inside.begin(), m_inside.end(), [self](std::thread::id id) { return id == self; });
}

} // namespace orvia
