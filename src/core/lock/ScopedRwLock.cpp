#include "core/lock/ScopedRwLock.h"

#include "core/lock/IReadWriteLock.h"
#include "core/lock/LockSettings.h"

#include "platform/log/Logger.h"

ScopedRwLock::ScopedRwLock(const IReadWriteLock* object, uint32_t timeoutMs, Side side)
    : m_object(object), m_side(side)
{
    if (orvia::LockSettings::LockingEnabled()) {
        Acquire(timeoutMs);
    }
}

ScopedRwLock::~ScopedRwLock()
{
    if (m_holding) {
        Release(kRwLockInfinite);
    }
}

bool ScopedRwLock::Lock(uint32_t timeoutMs)
{
    return Acquire(timeoutMs);
}

bool ScopedRwLock::Unlock(uint32_t timeoutMs)
{
    return Release(timeoutMs);
}

bool ScopedRwLock::Acquire(uint32_t timeoutMs)
{
    if (m_holding) {
        return true;
    }
    IRwLock* lock = m_object ? m_object->RwLock() : nullptr;
    if (!lock) {
        m_failed = true;
        ReportFailure(m_object ? "the object has no lock implementation" : "no object was given", timeoutMs);
        return false;
    }
    m_holding = TakeSide(*lock, timeoutMs);
    m_failed = !m_holding;
    if (m_failed) {
        ReportFailure("the lock was not granted (time-out, or another reader is upgrading)", timeoutMs);
    }
    return m_holding;
}

bool ScopedRwLock::Release(uint32_t timeoutMs)
{
    IRwLock* lock = m_object ? m_object->RwLock() : nullptr;
    if (!m_holding || !lock) {
        m_holding = false;
        return false;
    }
    m_holding = !ReleaseSide(*lock, timeoutMs);
    if (m_holding) {
        CLogger::Instance().Log(15, "Lock", "Scoped %s lock: the hold could not be released", SideName());
    }
    return m_holding;
}

bool ScopedRwLock::TakeSide(IRwLock& lock, uint32_t timeoutMs)
{
    return m_side == Side::Read ? lock.ReadLock(timeoutMs) : lock.WriteLock(timeoutMs);
}

bool ScopedRwLock::ReleaseSide(IRwLock& lock, uint32_t timeoutMs)
{
    return m_side == Side::Read ? lock.ReadUnlock(timeoutMs) : lock.WriteUnlock(timeoutMs);
}

void ScopedRwLock::ReportFailure(const char* why, uint32_t timeoutMs) const
{
    CLogger::Instance().Log(15, "Lock", "Scoped %s lock failed (time-out %u ms): %s; the guarded code must not run",
                            SideName(), timeoutMs, why);
}

const char* ScopedRwLock::SideName() const
{
    return m_side == Side::Read ? "read" : "write";
}
