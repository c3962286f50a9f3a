#pragma once

// CElementTarget: the primitive and node an element proxy stands for,
// reached only through the node's liveness token. The proxy owns neither:
// a script may keep the proxy after the element was deleted, and then every
// call is refused with the script error "invalid item" (0xF200) instead of
// touching freed memory. A node that no longer holds the primitive (the
// primitive was replaced) counts as gone too, and so does a picture its
// text window no longer embeds.
//
// A proxy made without any node (some factory cases pass no element) has
// nothing to reach: its members answer their empty results.

#include <memory>

class CNode;
class CPrimitive;

namespace orvia {
class LivenessToken;
}

namespace orvia::automation {

class CElementTarget
{
public:
    CElementTarget() = default;
    // `node` is the element's node; null takes the primitive's owner node.
    // The primitive may be null (the element is the node itself) or live
    // inside the node's primitive (an image in a text window).
    CElementTarget(CPrimitive* primitive, CNode* node);

    // Valid only inside Reach.
    CPrimitive* Primitive() const { return m_primitive; }
    CNode* Node() const { return m_node; }
    bool HasNode() const { return m_node != nullptr; }

    // Runs body() while the element lives, holding the token's lock; false
    // when there is no node (body did not run). Raises "invalid item" when
    // the element is gone.
    template <class Body>
    bool Reach(Body&& body) const
    {
        if (!m_alive)
            return false;
        bool intact = false;
        RunGuarded([&] {
            intact = IsIntact();
            if (intact)
                body();
        });
        if (!intact)
            ThrowGone();
        return true;
    }

    // Raises the "invalid item" script error of a dead target.
    [[noreturn]] static void ThrowGone();

private:
    template <class Fn>
    void RunGuarded(Fn&& fn) const;
    bool IsIntact() const;

    CPrimitive* m_primitive = nullptr;
    CNode* m_node = nullptr;
    // The primitive is the node's own (not one inside the node's primitive).
    bool m_primitiveOfNode = false;
    std::shared_ptr<LivenessToken> m_alive;
};

} // namespace orvia::automation

#include "scene/safety/LivenessToken.h"

template <class Fn>
void orvia::automation::CElementTarget::RunGuarded(Fn&& fn) const
{
    m_alive->Access(std::forward<Fn>(fn));
}
