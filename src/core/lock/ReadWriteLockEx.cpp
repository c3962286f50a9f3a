#include "core/lock/ReadWriteLockEx.h"

using orvia::RwLockCore;

bool CReadWriteLockEx::ReadLock(uint32_t timeoutMs)
{
    return m_core.LockRead(timeoutMs) == RwLockCore::Result::Acquired;
}

// Releasing never waits for long (the state lock is only held briefly), so
// the time-out of the unlock calls has nothing to bound.
bool CReadWriteLockEx::ReadUnlock(uint32_t /*timeoutMs*/)
{
    return m_core.UnlockRead();
}

bool CReadWriteLockEx::WriteLock(uint32_t timeoutMs)
{
    return m_core.LockWrite(timeoutMs) == RwLockCore::Result::Acquired;
}

bool CReadWriteLockEx::WriteUnlock(uint32_t /*timeoutMs*/)
{
    return m_core.UnlockWrite();
}
