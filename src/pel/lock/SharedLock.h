#pragma once

// The pel library's upgradable reader/writer lock. Any number of threads hold
// it shared (re-entrant per thread); exclusive ownership is ownership of its
// re-entrant critical section with no shared holder left; a shared holder may
// upgrade to exclusive and then goes before every thread waiting in
// LockExclusive. Several threads may upgrade at once: they queue, and each in
// turn becomes the exclusive owner when the other threads' shared holdings are
// gone.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace orvia::pel {

class CSharedLock {
public:
    CSharedLock();
    ~CSharedLock();
    CSharedLock(const CSharedLock&) = delete;
    CSharedLock& operator=(const CSharedLock&) = delete;

    // Enter / leave the critical section; Unlock also ends exclusive ownership.
    void Lock();
    void Unlock();
    // true acquires shared, false releases one shared acquisition.
    void LockShared(bool acquire);
    // Returns owning the critical section with no shared holder left.
    void LockExclusive();
    // Turns one shared acquisition of the calling thread into exclusive ownership.
    void Upgrade();
    // The calling thread's shared acquisitions of this lock.
    long GetThreadSharedCount();
    long GetSharedCount();

    static long SharedOperations();
    static long ExclusiveAcquisitions();
    static long Upgrades();
    static long LiveLocks();

private:
    using Guard = std::unique_lock<std::mutex>;

    void Enter(Guard& guard);
    void Leave(Guard& guard);
    // Leaves the critical section, waits until ready() holds, enters again.
    template <typename Ready>
    void WaitOutside(Guard& guard, Ready ready);
    void WaitForHandOff(Guard& guard);
    void DropShared();
    // Hands the lock to the first queued upgrader once only its own shared
    // holdings remain.
    void HandOffIfReady();
    long SharedOf(std::thread::id thread) const;

    std::mutex m_state; // guards every field below
    std::condition_variable m_changed;
    std::thread::id m_owner;  // the critical section's owner (none when free)
    long m_ownerDepth = 0;
    long m_sharedCount = 0;
    std::map<std::thread::id, long> m_threadShared;
    std::deque<std::thread::id> m_upgraders;
    bool m_handOff = false;
    std::thread::id m_handOffTo;
};

} // namespace orvia::pel
