#include "platform/threads/ThreadEvent.h"

#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/Messaging.h"

#include <algorithm>
#include <chrono>

namespace orvia {

ThreadEvent::ThreadEvent(ResetMode mode, bool initiallySet) : m_mode(mode), m_set(initiallySet) {}

void ThreadEvent::Set()
{
    std::vector<std::shared_ptr<MessageQueue>> watchers;
    {
        // Notified under the lock: a waiter that wakes and destroys the event
        // cannot do so before this block ends, and nothing of the event is
        // touched after it.
        std::lock_guard<std::mutex> guard(m_signalLock);
        m_set = true;
        watchers = m_watchers;
        if (m_mode == ResetMode::Automatic)
            m_signalled.notify_one();
        else
            m_signalled.notify_all();
    }
    for (const auto& queue : watchers)
        queue->Notify();
}

void ThreadEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_signalLock);
    m_set = false;
}

bool ThreadEvent::IsSet() const
{
    std::lock_guard<std::mutex> guard(m_signalLock);
    return m_set;
}

bool ThreadEvent::TryWait()
{
    std::lock_guard<std::mutex> guard(m_signalLock);
    if (!m_set)
        return false;
    if (m_mode == ResetMode::Automatic)
        m_set = false;
    return true;
}

bool ThreadEvent::Wait(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_signalLock);
    const auto signalled = [this] { return m_set; };
    if (timeoutMs == kInfinite)
        m_signalled.wait(lock, signalled);
    else if (!m_signalled.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled))
        return false;
    if (m_mode == ResetMode::Automatic)
        m_set = false;
    return true;
}

void ThreadEvent::AddWatcher(const std::shared_ptr<MessageQueue>& queue)
{
    std::lock_guard<std::mutex> guard(m_signalLock);
    m_watchers.push_back(queue);
}

void ThreadEvent::RemoveWatcher(const std::shared_ptr<MessageQueue>& queue)
{
    std::lock_guard<std::mutex> guard(m_signalLock);
    if (auto found = std::find(m_watchers.begin(), m_watchers.end(), queue); found != m_watchers.end())
        m_watchers.erase(found);
}

bool WaitPumping(ThreadEvent& event, uint32_t timeoutMs, uint32_t stepMs)
{
    const std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
    event.AddWatcher(queue);
    const bool signalled = WaitPumping([&event] { return event.TryWait(); }, timeoutMs, stepMs);
    event.RemoveWatcher(queue);
    return signalled;
}

} // namespace orvia
