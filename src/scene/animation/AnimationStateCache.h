#pragma once

// CAnimationStateCache: a node's two cached animation states, so that the
// render pass, picking, bounds and property pages can ask for the same frame
// and field again without walking the key tracks.
//
// The primary state is refilled only when it is empty or on a forced
// request; requests for other frames go to the secondary state, so the
// primary stays stable while other frames are sampled. A hit compares the
// transformation, the relative frame and the field. The cache is not
// locked: it lives with its node and is used by the thread that renders or
// edits the node.

#include "scene/animation/AnimationState.h"

#include <cstdint>

class CAnimationStateCache
{
public:
    explicit CAnimationStateCache(IAnimationNode* owner = nullptr);

    CAnimationState& Primary() { return m_primary; }
    CAnimationState& Secondary() { return m_secondary; }

    // The state already holding (transformation, relative frame, field), or null.
    const CAnimationState* Find(const CTransformation* transformation, int32_t relativeFrame,
                                int32_t field) const;

    // The state for (transformation, relative frame, field): the primary when
    // it is empty or `force` is set (evaluated into it), a cached one that
    // matches, else the secondary evaluated again. `evaluate(state)` fills a
    // state and answers false when it cannot; the cache then returns null
    // and the state counts as empty (primary) or missing (secondary).
    template <class Evaluate>
    CAnimationState* Get(const CTransformation* transformation, int32_t relativeFrame, int32_t field,
                         bool force, Evaluate&& evaluate)
    {
        if (m_primary.GetRelativeFrame() == -1 || force) {
            return Fill(m_primary, evaluate(m_primary), true);
        }
        if (Matches(m_primary, transformation, relativeFrame, field)) {
            return &m_primary;
        }
        if (Matches(m_secondary, transformation, relativeFrame, field)) {
            return &m_secondary;
        }
        return Fill(m_secondary, evaluate(m_secondary), false);
    }

    // Both states miss every request from now on (their field becomes -1);
    // the primary keeps its values, so it is not empty.
    void Invalidate();
    // Both states become empty.
    void Clear();

private:
    static bool Matches(const CAnimationState& state, const CTransformation* transformation,
                        int32_t relativeFrame, int32_t field)
    {
        return state.GetRelativeFrame() == relativeFrame && state.GetField() == field
            && state.GetTransformation() == transformation;
    }
    CAnimationState* Fill(CAnimationState& state, bool evaluated, bool primary);

    CAnimationState m_primary;
    CAnimationState m_secondary;
};
