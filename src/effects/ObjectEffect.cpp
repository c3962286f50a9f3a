#include "effects/ObjectEffect.h"

#include "platform/egl/EglContext.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <iterator>
#include <vector>

std::atomic<int32_t> CObjectEffect::s_liveEffects{0};

namespace {

// Every transformation of the node, in name order.
std::vector<CTransformation*> TransformationsOf(const CNode& node)
{
    std::vector<CTransformation*> found;
    QString name;
    while (node.GetNextTransformation(name)) {
        if (CTransformation* transformation = node.FindTransformation(name)) {
            found.push_back(transformation);
        }
    }
    return found;
}

} // namespace

CObjectEffect::CObjectEffect(CPrimitive* owner) : m_pOwner(owner), m_pTarget(owner)
{
    // The serial is the counter's value before this effect counted itself.
    m_nSerial = s_liveEffects.fetch_add(1, std::memory_order_acq_rel);
}

CObjectEffect::~CObjectEffect()
{
    if (m_programHolder && m_programHolder->GetShaderProgram() == m_heldProgram) {
        m_programHolder->SetShaderProgram(nullptr);
    }
    s_liveEffects.fetch_sub(1, std::memory_order_acq_rel);
}

void CObjectEffect::HoldShaderProgram(CGLSLProgram* program)
{
    if (!m_pOwner || !program) {
        return;
    }
    m_pOwner->SetShaderProgram(program);
    m_programHolder = m_pOwner;
    m_heldProgram = program;
}

CNode* CObjectEffect::GetOwnerNode() const
{
    return m_pOwner ? m_pOwner->GetOwnerNode() : nullptr;
}

int32_t CObjectEffect::GetIndex() const
{
    if (!m_pOwner) {
        return -1;
    }
    for (int32_t position = 0; position < m_pOwner->GetEffectCount(); ++position) {
        if (m_pOwner->GetEffectAt(position) == this) {
            return position + 1;
        }
    }
    return -1;
}

bool CObjectEffect::OwnsAttribute(int32_t id) const
{
    return m_nFirstAttribute >= 0 && id >= m_nFirstAttribute && id < GetEndAttribute();
}

bool CObjectEffect::GetAttributeName(int32_t id, QString& name) const
{
    (void)id;
    (void)name;
    return false;
}

bool CObjectEffect::GetAttributeDefault(int32_t id, double* value) const
{
    (void)id;
    (void)value;
    return false;
}

int32_t CObjectEffect::SetParam(const char* name, const orvia::Variant& value)
{
    (void)name;
    (void)value;
    return kParamDone;
}

int32_t CObjectEffect::GetParam(const char* name, orvia::Variant* value) const
{
    (void)name;
    (void)value;
    return kParamDone;
}

void CObjectEffect::OnAttached()
{
    if (m_nFirstAttribute < 0 && m_pOwner) {
        m_nFirstAttribute = m_pOwner->GetNextEffectAttributeId(this);
    }
    OnAttributesAssigned();
}

void CObjectEffect::UpdateAttributeKeys(bool bDelete)
{
    CNode* node = GetOwnerNode();
    if (!node || m_nFirstAttribute < 0) {
        return;
    }
    for (CTransformation* transformation : TransformationsOf(*node)) {
        for (int32_t id = m_nFirstAttribute; id < GetEndAttribute(); ++id) {
            CKeyTrack* track = transformation->GetKeyTrack(id);
            if (!track) {
                continue;
            }
            if (bDelete) {
                node->RemoveAttributeKeys(id, transformation);
                continue;
            }
            // The first key stays: the parameter keeps that value throughout.
            std::vector<int32_t> later;
            for (auto it = std::next(track->GetKeys().begin()); it != track->GetKeys().end(); ++it) {
                later.push_back(it->first);
            }
            for (const int32_t frame : later) {
                track->RemoveKey(frame);
            }
        }
    }
}

void CObjectEffect::OnEffectRemoved(orvia::IObjectEffect* removed)
{
    auto* other = dynamic_cast<CObjectEffect*>(removed);
    if (!other || other == this || other->GetEndAttribute() > GetEndAttribute() || !GetOwnerNode()
        || other->m_nAttributeCount <= 0 || m_nFirstAttribute < 0) {
        return;
    }
    const int32_t oldFirst = m_nFirstAttribute;
    const int32_t distance = other->m_nAttributeCount;
    m_nFirstAttribute = oldFirst - distance;
    MoveAttributeKeys(oldFirst, distance);
}

void CObjectEffect::MoveAttributeKeys(int32_t oldFirst, int32_t distance)
{
    CNode* node = GetOwnerNode();
    for (CTransformation* transformation : TransformationsOf(*node)) {
        // Upwards, so that a moved track never lands on one still to move.
        for (int32_t id = oldFirst; id < oldFirst + m_nAttributeCount; ++id) {
            if (transformation->HasKeyTrack(id)) {
                transformation->MoveKeyTrack(id, id - distance);
            }
        }
        node->RefreshAnimationState(*transformation);
    }
}

void CObjectEffect::InitializeAfterLoad()
{
    m_initializePending = orvia::EglContext::Current() == nullptr;
    if (!m_initializePending) {
        Initialize();
    }
}

void CObjectEffect::EnsureInitialized()
{
    if (m_initializePending && orvia::EglContext::Current()) {
        m_initializePending = false;
        Initialize();
    }
}
