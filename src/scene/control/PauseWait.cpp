#include "scene/control/PauseWait.h"

#include <algorithm>

namespace orvia {

std::unique_ptr<PauseWait> PauseWait::MakeProcessDefault()
{
    return std::unique_ptr<PauseWait>(new PauseWait());
}

uint64_t PauseWait::NextTicket()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nextTicket++;
}

PauseWait::Outcome PauseWait::Wait(Kind kind, uint64_t ticket, std::chrono::milliseconds delay)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_shutDown) {
        return Outcome::Cancelled;
    }
    const auto early = std::find(m_earlyReleases.begin(), m_earlyReleases.end(), ticket);
    if (early != m_earlyReleases.end()) {
        m_earlyReleases.erase(early);
        return Outcome::Released;
    }
    Waiter waiter{kind, ticket};
    m_waiters.push_back(&waiter);
    const auto ended = [&waiter] { return waiter.released || waiter.cancelled; };
    bool endedInTime = true;
    if (kind == Kind::Delay) {
        const auto deadline = std::chrono::steady_clock::now() + std::max(delay, std::chrono::milliseconds(0));
        endedInTime = m_changed.wait_until(lock, deadline, ended);
    } else {
        m_changed.wait(lock, ended);
    }
    m_waiters.remove(&waiter);
    if (waiter.cancelled) {
        return Outcome::Cancelled;
    }
    return endedInTime ? Outcome::Released : Outcome::Elapsed;
}

bool PauseWait::ReleaseKeyPress()
{
    bool any = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (Waiter* waiter : m_waiters) {
            if (waiter->kind == Kind::KeyPress && !waiter->released) {
                waiter->released = true;
                any = true;
            }
        }
    }
    if (any) {
        m_changed.notify_all();
    }
    return any;
}

bool PauseWait::Release(uint64_t ticket)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = std::find_if(m_waiters.begin(), m_waiters.end(),
                                        [ticket](const Waiter* waiter) { return waiter->ticket == ticket; });
        if (found == m_waiters.end()) {
            if (ticket >= m_nextTicket) {
                return false;
            }
            // The wait has not begun yet (or has ended): a release kept for
            // a wait that never comes is dropped with the next Cancel.
            m_earlyReleases.push_back(ticket);
            return true;
        }
        (*found)->released = true;
    }
    m_changed.notify_all();
    return true;
}

void PauseWait::Cancel()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (Waiter* waiter : m_waiters) {
            waiter->cancelled = true;
        }
        m_earlyReleases.clear();
    }
    m_changed.notify_all();
}

void PauseWait::Cancel(uint64_t ticket)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (Waiter* waiter : m_waiters) {
            if (waiter->ticket == ticket) {
                waiter->cancelled = true;
            }
        }
    }
    m_changed.notify_all();
}

void PauseWait::Shutdown()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_shutDown = true;
    }
    Cancel();
}

void PauseWait::Reopen()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_shutDown = false;
}

int32_t PauseWait::CountWaiting() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int32_t>(m_waiters.size());
}

int32_t PauseWait::CountWaiting(Kind kind) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int32_t>(
        std::count_if(m_waiters.begin(), m_waiters.end(), [kind](const Waiter* w) { return w->kind == kind; }));
}

} // namespace orvia
