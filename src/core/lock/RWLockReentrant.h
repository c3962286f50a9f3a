#pragma once

// RWLockReentrant: the re-entrant lock kind ("LockSTL" 2). Its lock calls
// ignore the time-out and wait without limit, so they succeed - with one
// exception: a reader that asks for the write side while another reader of
// the same lock is already upgrading is refused at once (false), since both
// would otherwise wait for each other for ever. Holds nest per thread as in
// CReadWriteLockEx (see RwLockCore).

#include "core/lock/IRwLock.h"
#include "core/lock/RwLockCore.h"

class RWLockReentrant : public IRwLock
{
public:
    RWLockReentrant() = default;

    bool ReadLock(uint32_t timeoutMs) override;
    bool ReadUnlock(uint32_t timeoutMs) override;
    bool WriteLock(uint32_t timeoutMs) override;
    bool WriteUnlock(uint32_t timeoutMs) override;

    const orvia::RwLockCore& Core() const { return m_core; }

private:
    orvia::RwLockCore m_core;
};
