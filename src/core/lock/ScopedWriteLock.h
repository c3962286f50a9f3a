#pragma once

// ScopedWriteLock: holds the write side of an IReadWriteLock for its life.
// Test the guard before touching the container (see ScopedRwLock.h).

#include "core/lock/ScopedRwLock.h"

class ScopedWriteLock : public ScopedRwLock
{
public:
    [[nodiscard]] explicit ScopedWriteLock(const IReadWriteLock& object, uint32_t timeoutMs = kRwLockInfinite)
        : ScopedRwLock(&object, timeoutMs, Side::Write)
    {
    }
    // A null object cannot be locked: with locking on the guard fails.
    [[nodiscard]] explicit ScopedWriteLock(const IReadWriteLock* object, uint32_t timeoutMs = kRwLockInfinite)
        : ScopedRwLock(object, timeoutMs, Side::Write)
    {
    }
};
