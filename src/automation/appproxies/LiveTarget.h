#pragma once

// CLiveTarget: an object a proxy wraps without owning it, reached only
// through the object's liveness token: once the object is gone (its token
// detached) the proxy finds nothing instead of touching freed memory.
// `Target` has GetLivenessToken().

#include "scene/safety/LivenessToken.h"

#include <memory>

namespace orvia::automation {

template <class Target>
class CLiveTarget
{
public:
    CLiveTarget() = default;
    explicit CLiveTarget(Target* target) : m_target(target), m_alive(target ? target->GetLivenessToken() : nullptr) {}

    // Runs body(target) while the target lives, holding its token's lock;
    // false when there is none or it is gone.
    template <class Body>
    bool Reach(Body&& body) const
    {
        Target* target = m_target;
        return target && m_alive && m_alive->Access([&] { body(*target); });
    }
    // The target while it lives, else null (to compare or hand on).
    Target* Get() const { return m_alive && m_alive->IsAlive() ? m_target : nullptr; }

private:
    Target* m_target = nullptr;
    std::shared_ptr<LivenessToken> m_alive;
};

} // namespace orvia::automation
