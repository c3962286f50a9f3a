#include "core/lock/IReadWriteLock.h"

#include "core/lock/LockSettings.h"
#include "core/lock/RWLockReentrant.h"
#include "core/lock/ReadWriteLockEx.h"

#include "platform/log/Logger.h"

#include <new>

std::unique_ptr<IRwLock> IReadWriteLock::MakeForCurrentKind()
{
    std::unique_ptr<IRwLock> lock;
    if (orvia::LockSettings::LockKind() == orvia::LockSettings::kReentrantKind) {
        lock.reset(new (std::nothrow) RWLockReentrant());
    } else {
        lock.reset(new (std::nothrow) CReadWriteLockEx());
    }
    if (!lock) {
        CLogger::Instance().Log(15, "Lock", "Reader/writer lock could not be allocated; the object has no lock");
    }
    return lock;
}

IReadWriteLock::IReadWriteLock() : m_lock(MakeForCurrentKind()) {}

IReadWriteLock::IReadWriteLock(std::unique_ptr<IRwLock> implementation) : m_lock(std::move(implementation)) {}

IReadWriteLock::IReadWriteLock(const IReadWriteLock& /*other*/) : m_lock(MakeForCurrentKind()) {}

IReadWriteLock& IReadWriteLock::operator=(const IReadWriteLock& /*other*/)
{
    return *this;
}

IReadWriteLock::~IReadWriteLock() = default;
