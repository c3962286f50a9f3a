#pragma once

// CSafeAccessProxy: the base of every automation proxy whose target the
// system may destroy while a client still holds the proxy (scene graphs,
// scene nodes, transform events). The target keeps a CSafeAccessProxyList of
// its proxies and detaches them all first thing in its destructor; a
// detached proxy answers every member with its empty result.
//
// The proxy's lock is recursive and entered only by polling: try, then sleep
// for at most 100 ms, until the time-out (kNoTimeout: without limit). The
// lock depth counts the entries of the thread that holds it.
//
// A proxy lives by its reference count, never by its target. Its final
// release first takes it off its target's list (waiting for a DetachAll
// that is walking that list to finish), so a target that dies at the same
// moment on another thread never touches a freed proxy, and a proxy never
// touches a freed list: the list's entries live in a shared state that the
// proxy reaches through a weak reference.
//
// Lock order: a proxy list before a proxy. The proxy never holds its own
// lock while it waits for a list.

#include "platform/dispatch/DispatchObject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace orvia::automation {

class CSafeAccessProxyList;
class ISafeAccessSleeper;
struct SafeAccessListState;

class CSafeAccessProxy : public CDispatchObject
{
public:
    static constexpr uint32_t kNoTimeout = 0xFFFFFFFFu;
    static constexpr uint32_t kRetryMs = 100;

    bool TryLock(uint32_t timeoutMs);
    bool Unlock();

    // Forgets the target; true. The subclass clears what it keeps of it.
    virtual bool Detach() = 0;
    // True when `other` is this proxy or wraps the same target.
    virtual bool IsSameObject(CSafeAccessProxy* other);
    // The target; null once detached.
    virtual void* GetObject() = 0;

    int32_t LockDepth() const { return m_depth.load(std::memory_order_acquire); }
    // The lock depth that the calling thread holds (0 when another thread,
    // or nobody, holds the lock).
    int32_t DepthOfThisThread() const;

    // Tests: the sleeper used between tries (the real one by default).
    void SetSleeper(ISafeAccessSleeper* sleeper) { m_sleeper = sleeper; }

protected:
    CSafeAccessProxy();
    ~CSafeAccessProxy() override;

    // Registers the proxy in its target's list (the constructor of a proxy
    // with a target calls it); the proxy leaves the list on its final release.
    void RegisterIn(CSafeAccessProxyList& list);
    // Takes the proxy off its target's list now (idempotent).
    void LeaveList();

    void OnFinalRelease() override;

private:
    std::recursive_mutex m_lock;                  // the proxy's own lock: guards the target
    std::atomic<int32_t> m_depth{0};              // entries held by m_owner
    std::atomic<std::thread::id> m_owner{};       // the thread that holds m_lock
    std::mutex m_homeLock;                        // guards m_home
    std::weak_ptr<SafeAccessListState> m_home;    // the target's list, while registered
    ISafeAccessSleeper* m_sleeper;
};

} // namespace orvia::automation
