#include "scene/animation/AnimationStateCache.h"

CAnimationStateCache::CAnimationStateCache(IAnimationNode* owner) : m_primary(owner), m_secondary(owner)
{
}

const CAnimationState* CAnimationStateCache::Find(const CTransformation* transformation,
                                                  int32_t relativeFrame, int32_t field) const
{
    if (Matches(m_primary, transformation, relativeFrame, field)) {
        return &m_primary;
    }
    if (Matches(m_secondary, transformation, relativeFrame, field)) {
        return &m_secondary;
    }
    return nullptr;
}

void CAnimationStateCache::Invalidate()
{
    m_primary.SetField(-1);
    m_secondary.SetField(-1);
}

void CAnimationStateCache::Clear()
{
    m_primary.Clear();
    m_secondary.Clear();
}

CAnimationState* CAnimationStateCache::Fill(CAnimationState& state, bool evaluated, bool primary)
{
    if (evaluated) {
        return &state;
    }
    if (primary) {
        state.Clear();
    } else {
        state.SetField(-1);
    }
    return nullptr;
}
