#pragma once

// ApplyingMark: marks an animation state as being written back as keys for
// the length of a scope. Every key written refreshes the node's cached
// states, and a state marked so is left as it is by those evaluations: the
// state being written (often the node's own cache) keeps its values until
// the last key is set.

#include "scene/animation/AnimationState.h"

class ApplyingMark
{
public:
    explicit ApplyingMark(CAnimationState& state) : m_state(state), m_was(state.IsApplying())
    {
        m_state.SetApplying(true);
    }
    ~ApplyingMark() { m_state.SetApplying(m_was); }
    ApplyingMark(const ApplyingMark&) = delete;
    ApplyingMark& operator=(const ApplyingMark&) = delete;

private:
    CAnimationState& m_state;
    bool m_was;
};
