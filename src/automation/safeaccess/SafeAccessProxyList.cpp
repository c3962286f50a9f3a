#include "automation/safeaccess/SafeAccessProxyList.h"

#include "automation/safeaccess/SafeAccessProxy.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <exception>

namespace orvia::automation {

CSafeAccessProxyList::CSafeAccessProxyList() : m_state(std::make_shared<SafeAccessListState>()) {}

CSafeAccessProxyList::~CSafeAccessProxyList() = default;

bool CSafeAccessProxyList::Lock(uint32_t)
{
    m_state->lock.lock();
    return true;
}

bool CSafeAccessProxyList::Unlock()
{
    m_state->lock.unlock();
    return true;
}

bool CSafeAccessProxyList::AddProxy(CSafeAccessProxy* proxy)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->entries.push_front(proxy);
    return true;
}

bool CSafeAccessProxyList::RemoveProxy(CSafeAccessProxy* proxy)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    const auto found = std::find(m_state->entries.begin(), m_state->entries.end(), proxy);
    if (found != m_state->entries.end())
        m_state->entries.erase(found);
    return true;
}

size_t CSafeAccessProxyList::Count()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->entries.size();
}

void CSafeAccessProxyList::DetachAll()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    for (CSafeAccessProxy* proxy : m_state->entries) {
        if (!proxy)
            continue;
        CLogger::Instance().Log(1, "Plugin", "CSafeAccessProxy(%p)::Clear detached scene proxy %p",
                                static_cast<void*>(this), static_cast<void*>(proxy));
        bool locked = false;
        try {
            locked = proxy->TryLock(CSafeAccessProxy::kNoTimeout);
            proxy->Detach();
        } catch (...) {
            CLogger::Instance().Log(1, "Plugin",
                                    "CSafeAccessProxy(%p)::Clear caught exception detaching scene proxy %p",
                                    static_cast<void*>(this), static_cast<void*>(proxy));
        }
        if (locked)
            proxy->Unlock();
    }
}

} // namespace orvia::automation
