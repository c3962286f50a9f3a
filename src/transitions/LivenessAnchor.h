#pragma once

// LivenessAnchor: the liveness token a rule or a condition carries for the
// automation objects that wrap it. The rule model hands its rules and
// conditions out as plain pointers into its lists; a script may keep the
// object that wraps one after the rule was removed or its rule set
// deleted. Such an object reaches its target only through the token, which
// the anchor detaches when the rule or condition goes, so it then finds
// nothing instead of freed memory.
//
// A copy of a rule or condition is a new object: its anchor makes a token
// of its own. Assignment keeps each object's token.

#include "scene/safety/LivenessToken.h"

#include <memory>

namespace orvia::transitions {

class LivenessAnchor
{
public:
    LivenessAnchor() = default;
    LivenessAnchor(const LivenessAnchor&) {}
    LivenessAnchor& operator=(const LivenessAnchor&) { return *this; }
    ~LivenessAnchor() { m_token->Detach(); }

    const std::shared_ptr<LivenessToken>& Token() const { return m_token; }

private:
    std::shared_ptr<LivenessToken> m_token = LivenessToken::Make();
};

} // namespace orvia::transitions
