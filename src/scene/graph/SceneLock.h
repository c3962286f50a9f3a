#pragma once

// SceneLock: the lock of one scene. The render pass holds it for a whole
// frame or field; clear, enable, transform activation, mask inversion and
// the scene's destruction take it, so that none of them runs in the middle
// of a frame.
//
// It is a reader/writer lock of our own (orvia::RwLockCore):
//   - Enter takes the exclusive side. A thread re-enters freely (holds
//     nest), and a thread that holds the shared side may take the exclusive
//     side as well (upgrade), waiting until it is the only reader.
//   - EnterShared lets several threads read the scene at once (look-ups
//     that must not see a clear half done).
// Of two threads that upgrade at the same time the second is refused (Enter
// returns false, logged on "Scene"); callers test the result, or the
// Guard, and leave without touching the scene.
//
// Unlike the registries' locks, the scene lock does not follow the "LockSTL"
// switch: it is always taken.
//
// Lock order: the deferred-transform lock, then the scene lock, then the
// scene's registries (SceneGraph.h).

#include "core/lock/IRwLock.h"
#include "core/lock/RwLockCore.h"

#include <cstdint>

namespace orvia {

class SceneLock
{
public:
    SceneLock() = default;
    SceneLock(const SceneLock&) = delete;
    SceneLock& operator=(const SceneLock&) = delete;

    // True when the calling thread now holds the exclusive side.
    bool Enter(uint32_t timeoutMs = kRwLockInfinite);
    void Leave();
    bool EnterShared(uint32_t timeoutMs = kRwLockInfinite);
    void LeaveShared();
    // Whether the calling thread holds the exclusive side.
    bool IsHeldByCurrentThread() const { return m_core.WriteHoldsOfCurrentThread() > 0; }

    // Holds one side for its life; test it before touching the scene.
    class Guard
    {
    public:
        explicit Guard(SceneLock& lock, bool exclusive = true);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        explicit operator bool() const { return m_held; }

    private:
        SceneLock& m_lock;
        const bool m_exclusive;
        bool m_held;
    };

private:
    RwLockCore m_core;
};

} // namespace orvia
