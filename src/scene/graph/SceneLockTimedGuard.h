#pragma once

// SceneLockTimedGuard: holds the scene lock's exclusive side for its life
// when it was had within a time limit. SceneLock::Guard waits as long as it
// takes; a step on the user-interface thread that must not stall behind a
// long render pass waits this long at most and leaves the scene untouched
// when the wait runs out (the refusal is logged on "Scene"). Test it before
// touching the scene.

#include "scene/graph/SceneLock.h"

#include <cstdint>

namespace orvia {

class SceneLockTimedGuard
{
public:
    SceneLockTimedGuard(SceneLock& lock, uint32_t waitMs) : m_lock(lock), m_held(lock.Enter(waitMs)) {}
    ~SceneLockTimedGuard()
    {
        if (m_held)
            m_lock.Leave();
    }
    SceneLockTimedGuard(const SceneLockTimedGuard&) = delete;
    SceneLockTimedGuard& operator=(const SceneLockTimedGuard&) = delete;
    explicit operator bool() const { return m_held; }

private:
    SceneLock& m_lock;
    const bool m_held;
};

} // namespace orvia
