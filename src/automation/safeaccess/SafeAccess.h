#pragma once

// CSafeAccess: the guard every automation member builds on its own object at
// its entry. Built on a safe-access proxy, it records the lock depth that the
// calling thread holds; its destructor brings that thread's depth back to
// the recorded value (releasing entries the thread took since, or taking
// back entries it gave away). On any other object it does nothing.

#include <cstdint>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class CSafeAccessProxy;

class CSafeAccess
{
public:
    explicit CSafeAccess(CDispatchObject* object);
    virtual ~CSafeAccess();
    CSafeAccess(const CSafeAccess&) = delete;
    CSafeAccess& operator=(const CSafeAccess&) = delete;

    // False without a proxy, else the proxy's TryLock.
    bool Lock(uint32_t timeoutMs);
    // False without a proxy or when the proxy's depth is below 1.
    bool Unlock();

    CSafeAccessProxy* Proxy() const { return m_proxy; }

private:
    int32_t m_depthAtEntry = 0;
    CSafeAccessProxy* m_proxy = nullptr;
};

} // namespace orvia::automation
