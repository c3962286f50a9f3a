#include "scene/graph/SceneLock.h"

#include "platform/log/Logger.h"

namespace orvia {

namespace {

bool Report(RwLockCore::Result result, const char* side)
{
    if (result == RwLockCore::Result::Acquired) {
        return true;
    }
    CLogger::Instance().Log(7, "Scene", "Scene lock (%s) refused: %s", side,
                            result == RwLockCore::Result::TimedOut ? "time-out"
                                                                   : "another reader is taking the exclusive side");
    return false;
}

} // namespace

bool SceneLock::Enter(uint32_t timeoutMs)
{
    return Report(m_core.LockWrite(timeoutMs), "exclusive");
}

void SceneLock::Leave()
{
    m_core.UnlockWrite();
}

bool SceneLock::EnterShared(uint32_t timeoutMs)
{
    return Report(m_core.LockRead(timeoutMs), "shared");
}

void SceneLock::LeaveShared()
{
    m_core.UnlockRead();
}

SceneLock::Guard::Guard(SceneLock& lock, bool exclusive)
    : m_lock(lock), m_exclusive(exclusive), m_held(exclusive ? lock.Enter() : lock.EnterShared())
{
}

SceneLock::Guard::~Guard()
{
    if (!m_held) {
        return;
    }
    if (m_exclusive) {
        m_lock.Leave();
    } else {
        m_lock.LeaveShared();
    }
}

} // namespace orvia
