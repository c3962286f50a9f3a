#pragma once

// LivenessToken: shared by an object that others hold across calls (a node,
// a scene, a primitive) and by every proxy or handle to it. A handle reaches
// the object only through Access, which runs the call while the object is
// alive and holds the lock that Detach takes, so an object that dies during
// the call waits for it, and a call after the death is refused (the handle
// then answers its "invalid item" result). Detach is what the object's
// destructor runs first.
//
// Lock order: the token's lock is taken around a whole handle call; the
// object's own locks come after it. Detach called from inside an Access
// (the call destroys the object) does not wait for itself.

#include <atomic>
#include <memory>
#include <mutex>

namespace orvia {

class LivenessToken
{
public:
    LivenessToken() = default;
    LivenessToken(const LivenessToken&) = delete;
    LivenessToken& operator=(const LivenessToken&) = delete;

    static std::shared_ptr<LivenessToken> Make() { return std::make_shared<LivenessToken>(); }

    bool IsAlive() const { return m_alive.load(std::memory_order_acquire); }

    // Runs fn() when the object is alive; true when it ran.
    template <class Fn>
    bool Access(Fn&& fn)
    {
        std::unique_lock<std::recursive_mutex> guard(m_accessLock);
        if (!IsAlive()) {
            return false;
        }
        fn();
        return true;
    }

    // Marks the object gone, after any Access in progress on another thread.
    void Detach();

private:
    std::recursive_mutex m_accessLock; // held by Access and by Detach
    std::atomic<bool> m_alive{true};
};

} // namespace orvia
