#include "core/lock/RWLockReentrant.h"

using orvia::RwLockCore;

bool RWLockReentrant::ReadLock(uint32_t /*timeoutMs*/)
{
    return m_core.LockRead(kRwLockInfinite) == RwLockCore::Result::Acquired;
}

bool RWLockReentrant::ReadUnlock(uint32_t /*timeoutMs*/)
{
    return m_core.UnlockRead();
}

bool RWLockReentrant::WriteLock(uint32_t /*timeoutMs*/)
{
    return m_core.LockWrite(kRwLockInfinite) == RwLockCore::Result::Acquired;
}

bool RWLockReentrant::WriteUnlock(uint32_t /*timeoutMs*/)
{
    return m_core.UnlockWrite();
}
