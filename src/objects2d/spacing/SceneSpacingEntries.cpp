#include "objects2d/spacing/SceneSpacingEntries.h"

#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/TransformEnablesScope.h"

namespace orvia {

namespace {

// Show the primitive, its children too, respecting content conditions, at once.
constexpr int32_t kShowFlags = 7;

} // namespace

CSceneSpacingEntries::CSceneSpacingEntries(CAutoSpacingPrimitive& group, CNode& groupNode, int32_t frame,
                                           bool fromStart)
    : m_group(group), m_node(groupNode), m_frame(frame), m_fromStart(fromStart)
{
    for (CNode* child = m_group.NextEntry(nullptr); child; child = m_group.NextEntry(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (!primitive || primitive->EvaluateContentCondition(false))
            continue;
        if (primitive->IsVisible())
            ++m_shownBefore;
        primitive->SetVisible(true, kShowFlags);
        m_entries.push_back(child);
    }
}

void CSceneSpacingEntries::ApplySpacing(double spacing)
{
    m_group.ApplySpacing(spacing);
    EnableEntries();
}

void CSceneSpacingEntries::EnableEntries()
{
    // In group order: each entry follows the one before it, which must be
    // placed first.
    for (CNode* child = m_group.NextEntry(nullptr); child; child = m_group.NextEntry(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (!primitive)
            continue;
        const CTransformation* active = child->GetActiveTransformation();
        const int32_t frame = m_fromStart && active ? active->GetStart() : m_frame;
        CAnimationState* state = child->GetAnimationState(frame, 0, true);
        primitive->Lock();
        primitive->EnableWithState(state);
        primitive->Unlock();
    }
}

CAnimationState* CSceneSpacingEntries::EvaluateGroupState()
{
    return m_node.GetAnimationState(m_frame, 0, true);
}

SpacingRect CSceneSpacingEntries::Measure()
{
    CAnimationState* state = EvaluateGroupState();
    float box[6];
    CPrimitive::MakeEmptyBox(box);
    const uint32_t flags = m_fromStart ? CPrimitive::kBoundsFromStart
                                       : (CPrimitive::kBoundsVisibleOnly | CPrimitive::kBoundsParentSpace);
    {
        CTransformEnablesScope enables(m_group, false, false, false);
        m_group.DrawBoundingBox(box, flags, state);
    }
    if (CPrimitive::IsEmptyBox(box))
        return {};
    return {box[0], box[1], box[2], box[3]};
}

std::string CSceneSpacingEntries::HideLast()
{
    if (m_entries.empty())
        return {};
    CNode* last = m_entries.back();
    m_entries.pop_back();
    if (CPrimitive* primitive = last->GetPrimitive())
        primitive->SetVisible(false, kShowFlags);
    return last->GetName();
}

} // namespace orvia
