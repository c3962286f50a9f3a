#include "scene/animation/AnimationState.h"

#include "scene/animation/AnimationNode.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/ports/ImportedAnimation.h"

namespace {

// Attributes that an imported animation may drive.
bool IsImportable(int32_t id)
{
    return (id >= orvia::attr::XPosition && id <= orvia::attr::ZScale) || id == orvia::attr::Focus;
}

} // namespace

CAnimationState::CAnimationState(IAnimationNode* owner) : m_owner(owner)
{
}

double CAnimationState::GetAttribute(int32_t id, bool allowImported) const
{
    double value = 0.0;
    if (allowImported && m_transformation && IsImportable(id)) {
        const auto binding = m_transformation->GetImportedAnimation();
        if (binding && binding->GetValue(id, m_relativeFrame, m_field, value)) {
            return value;
        }
    }
    if (const CAttribute* attribute = m_attributes.GetAttribute(id)) {
        return attribute->GetValue();
    }
    if (m_owner && m_owner->GetAttributeDefault(id, value)) {
        return value;
    }
    return orvia::attr::NeutralValue(id);
}

double CAnimationState::GetQuaternionRotation() const
{
    return GetAttribute(orvia::attr::QuaternionRotation, true);
}

void CAnimationState::Blend(const CAnimationState& other)
{
    // Ids of this state first (their values may change below), then the other's.
    for (int32_t id = GetNextAttribute(-1); id != -1; id = GetNextAttribute(id)) {
        SetAttribute(id, other.GetAttribute(id, true));
    }
    for (int32_t id = other.GetNextAttribute(-1); id != -1; id = other.GetNextAttribute(id)) {
        SetAttribute(id, other.GetAttribute(id, true));
    }
    m_relativeFrame = other.m_relativeFrame;
    m_frame = other.m_frame;
    m_field = other.m_field;
    m_status = other.m_status;
    m_transformation = other.m_transformation;
}

bool CAnimationState::Equals(const CAnimationState& other) const
{
    if (m_attributes.GetCount() != other.m_attributes.GetCount()) {
        return false;
    }
    for (int32_t id = GetNextAttribute(-1); id != -1; id = GetNextAttribute(id)) {
        const CAttribute* theirs = other.m_attributes.GetAttribute(id);
        if (!theirs || theirs->GetValue() != m_attributes.GetAttribute(id)->GetValue()) {
            return false;
        }
    }
    return true;
}

void CAnimationState::Clear()
{
    m_attributes.Clear();
    m_transformation = nullptr;
    m_relativeFrame = -1;
    m_frame = -1;
    m_field = 0;
    m_status = 0;
}

void CAnimationState::SetFrames(int32_t relativeFrame, int32_t frame, int32_t field)
{
    m_relativeFrame = relativeFrame;
    m_frame = frame;
    m_field = field;
}
