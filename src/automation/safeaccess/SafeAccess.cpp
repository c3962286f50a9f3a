#include "automation/safeaccess/SafeAccess.h"

#include "automation/safeaccess/SafeAccessProxy.h"

namespace orvia::automation {

CSafeAccess::CSafeAccess(CDispatchObject* object)
{
    try {
        m_proxy = dynamic_cast<CSafeAccessProxy*>(object);
    } catch (...) {
        m_proxy = nullptr;
    }
    if (m_proxy)
        m_depthAtEntry = m_proxy->DepthOfThisThread();
}

CSafeAccess::~CSafeAccess()
{
    if (!m_proxy)
        return;
    // Only this thread's entries are counted, so the guard never releases an
    // entry another thread holds.
    int32_t difference = m_proxy->DepthOfThisThread() - m_depthAtEntry;
    for (; difference > 0; --difference) {
        if (!m_proxy->Unlock())
            break;
    }
    for (; difference < 0; ++difference)
        m_proxy->TryLock(CSafeAccessProxy::kNoTimeout);
}

bool CSafeAccess::Lock(uint32_t timeoutMs)
{
    return m_proxy && m_proxy->TryLock(timeoutMs);
}

bool CSafeAccess::Unlock()
{
    return m_proxy && m_proxy->Unlock();
}

} // namespace orvia::automation
