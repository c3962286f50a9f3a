#pragma once

// CReadWriteLockEx: the thread-aware lock kind that honours time-outs. Holds
// nest per thread, a reader may take the write side, and the one case that
// would deadlock (two readers upgrading at once) is refused at once: see
// RwLockCore for the rules.

#include "core/lock/IRwLock.h"
#include "core/lock/RwLockCore.h"

class CReadWriteLockEx : public IRwLock
{
public:
    CReadWriteLockEx() = default;

    bool ReadLock(uint32_t timeoutMs) override;
    bool ReadUnlock(uint32_t timeoutMs) override;
    bool WriteLock(uint32_t timeoutMs) override;
    bool WriteUnlock(uint32_t timeoutMs) override;

    const orvia::RwLockCore& Core() const { return m_core; }

private:
    orvia::RwLockCore m_core;
};
