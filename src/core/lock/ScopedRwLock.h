#pragma once

// ScopedRwLock: base of the scope guards ScopedReadLock and ScopedWriteLock,
// which take the read or write side of an IReadWriteLock for the life of a
// stack object.
//
// Construction: with the locking switch off (LockSettings) the guard takes
// nothing, holds nothing, and the guarded code runs - that is what "LockSTL"
// 0 asks for. With the switch on it takes its side, waiting up to the
// time-out (every user passes kRwLockInfinite).
//
// A lock that cannot be taken must not let the guarded code run unlocked.
// The guard cannot stop its caller by itself, so it reports: it logs the
// failure at error level on channel "Lock", holds nothing, and answers
// Failed() true (operator bool false). Callers test it right after
// construction and leave without touching the container:
//
//     ScopedWriteLock guard(nodes);
//     if (!guard) {
//         return false;             // or the operation's own failure result
//     }
//     ... change nodes ...
//
// A lock fails when its time-out passes, when the object has no lock
// implementation (or the guard was given no object), or when the calling
// thread holds read holds and asks for the write side while another reader of
// the same lock is already upgrading: both would wait for each other for
// ever, so the second one is refused and must give up its read holds. A
// thread never deadlocks on its own holds: read and write nest per thread.
//
// Destruction releases the side when the guard holds it (and only then, so a
// failed guard releases nothing). Lock and Unlock re-take and release within
// the guard's life; Lock works whatever the switch says. IsLocked is true
// while the guard holds its side.
//
// Guards are stack objects of one thread: they are not shared and not copied.
// The order in which threads take several containers' locks is written in
// IReadWriteLock.h.

#include "core/lock/IRwLock.h"

#include <cstdint>

class IReadWriteLock;

class ScopedRwLock
{
public:
    ScopedRwLock(const ScopedRwLock&) = delete;
    ScopedRwLock& operator=(const ScopedRwLock&) = delete;
    virtual ~ScopedRwLock();

    // Takes the side (nothing more when already held); true when held.
    virtual bool Lock(uint32_t timeoutMs);
    // Releases the side; returns whether the guard still holds it (true only
    // when the release failed).
    virtual bool Unlock(uint32_t timeoutMs);
    virtual bool IsLocked() const { return m_holding; }

    // Whether the last attempt to take the side failed: the guarded code must
    // not run.
    bool Failed() const { return m_failed; }
    // True when the guarded code may run (held, or locking is off).
    explicit operator bool() const { return !m_failed; }

protected:
    enum class Side
    {
        Read,
        Write,
    };

    ScopedRwLock(const IReadWriteLock* object, uint32_t timeoutMs, Side side);

private:
    // The work of Lock and Unlock, also done by the constructor and the
    // destructor (which must not dispatch virtually).
    bool Acquire(uint32_t timeoutMs);
    bool Release(uint32_t timeoutMs);
    bool TakeSide(IRwLock& lock, uint32_t timeoutMs);
    bool ReleaseSide(IRwLock& lock, uint32_t timeoutMs);
    void ReportFailure(const char* why, uint32_t timeoutMs) const;
    const char* SideName() const;

    const IReadWriteLock* m_object; // not owned
    const Side m_side;
    bool m_holding = false;
    bool m_failed = false;
};
