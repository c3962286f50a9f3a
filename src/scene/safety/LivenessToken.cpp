#include "scene/safety/LivenessToken.h"

namespace orvia {

void LivenessToken::Detach()
{
    // A recursive lock: an Access on this thread that destroys the object
    // gets through; one on another thread is waited for.
    std::lock_guard<std::recursive_mutex> guard(m_accessLock);
    m_alive.store(false, std::memory_order_release);
}

} // namespace orvia
