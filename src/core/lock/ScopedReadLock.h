#pragma once

// ScopedReadLock: holds the read side of an IReadWriteLock for its life.
// Test the guard before touching the container (see ScopedRwLock.h).

#include "core/lock/ScopedRwLock.h"

class ScopedReadLock : public ScopedRwLock
{
public:
    [[nodiscard]] explicit ScopedReadLock(const IReadWriteLock& object, uint32_t timeoutMs = kRwLockInfinite)
        : ScopedRwLock(&object, timeoutMs, Side::Read)
    {
    }
    // A null object cannot be locked: with locking on the guard fails.
    [[nodiscard]] explicit ScopedReadLock(const IReadWriteLock* object, uint32_t timeoutMs = kRwLockInfinite)
        : ScopedRwLock(object, timeoutMs, Side::Read)
    {
    }
};
