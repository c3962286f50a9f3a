#include "automation/safeaccess/SafeAccessProxy.h"

#include "automation/safeaccess/SafeAccessProxyList.h"
#include "automation/safeaccess/SafeAccessSleeper.h"

#include <algorithm>

namespace orvia::automation {

CSafeAccessProxy::CSafeAccessProxy() : m_sleeper(&ISafeAccessSleeper::Real()) {}

CSafeAccessProxy::~CSafeAccessProxy()
{
    LeaveList();
}

bool CSafeAccessProxy::TryLock(uint32_t timeoutMs)
{
    if (timeoutMs == 0)
        return false;
    uint32_t remaining = timeoutMs;
    for (;;) {
        if (m_lock.try_lock()) {
            m_owner.store(std::this_thread::get_id(), std::memory_order_release);
            m_depth.fetch_add(1, std::memory_order_acq_rel);
            return true;
        }
        const uint32_t step = std::min(remaining, kRetryMs);
        m_sleeper->Sleep(step);
        if (timeoutMs != kNoTimeout) {
            remaining -= step;
            if (remaining == 0)
                return false;
        }
    }
}

bool CSafeAccessProxy::Unlock()
{
    if (m_depth.load(std::memory_order_acquire) < 1
        || m_owner.load(std::memory_order_acquire) != std::this_thread::get_id())
        return false;
    if (m_depth.fetch_sub(1, std::memory_order_acq_rel) == 1)
        m_owner.store(std::thread::id(), std::memory_order_release);
    m_lock.unlock();
    return true;
}

int32_t CSafeAccessProxy::DepthOfThisThread() const
{
    return m_owner.load(std::memory_order_acquire) == std::this_thread::get_id() ? LockDepth() : 0;
}

bool CSafeAccessProxy::IsSameObject(CSafeAccessProxy* other)
{
    TryLock(kNoTimeout);
    const bool same = other == this || (other && other->GetObject() == GetObject());
    Unlock();
    return same;
}

void CSafeAccessProxy::RegisterIn(CSafeAccessProxyList& list)
{
    {
        std::lock_guard<std::mutex> guard(m_homeLock);
        m_home = list.State();
    }
    list.AddProxy(this);
}

void CSafeAccessProxy::LeaveList()
{
    std::shared_ptr<SafeAccessListState> home;
    {
        std::lock_guard<std::mutex> guard(m_homeLock);
        home = m_home.lock();
        m_home.reset();
    }
    if (!home)
        return;
    std::lock_guard<std::mutex> guard(home->lock);
    const auto found = std::find(home->entries.begin(), home->entries.end(), this);
    if (found != home->entries.end())
        home->entries.erase(found);
}

void CSafeAccessProxy::OnFinalRelease()
{
    // Off the list before any part of the object goes: a DetachAll walking
    // the list finishes with this proxy first.
    LeaveList();
    CDispatchObject::OnFinalRelease();
}

} // namespace orvia::automation
