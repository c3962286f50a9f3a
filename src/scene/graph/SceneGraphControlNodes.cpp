// CSceneGraph's control nodes: the "Loops" and "Pauses" nodes made on
// demand, the pause test of the pause node, and the frame queries of the
// events node (its pauses of type 4 are the message's events).

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/control/PausePrimitive.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

#include <climits>
#include <memory>

namespace {

// Events are pauses of this type on the events node.
constexpr int32_t kEventPauseType = 4;

} // namespace

CNode* CSceneGraph::Data::GetOrCreateControlNode(std::atomic<CNode*>& member, bool* create,
                                           std::unique_ptr<CPrimitive> (*make)(), const QString& name)
{
    const bool wanted = create && *create;
    if (create) {
        *create = false;
    }
    if (CNode* present = member.load()) {
        return present;
    }
    if (!wanted) {
        return nullptr;
    }
    auto* node = new CNode(make().release(), &q, true);
    node->SetName(name);
    const bool joined = q.AddLink(node, nullptr, -1, true) >= 0;
    if (!joined) {
        if (node->GetRefCount() == 0) {
            // No one took it: one reference, released, ends it.
            node->AddRef("GetOrCreateControlNode");
            node->Release("GetOrCreateControlNode");
        }
        return member.load();
    }
    if (create) {
        *create = true;
    }
    return node;
}

// The "Loops" / "Pauses" node. Without one and with *create, a new node
// around a new loop / pause primitive joins the scene (*create tells
// whether it joined); otherwise *create becomes false.
CNode* CSceneGraph::GetLoopsNode(bool* create)
{
    return d->GetOrCreateControlNode(
        d->m_loopNode, create, []() -> std::unique_ptr<CPrimitive> { return std::make_unique<CLoopPrimitive>(); },
        QStringLiteral("Loops"));
}

CNode* CSceneGraph::GetPauseNode(bool* create)
{
    return d->GetOrCreateControlNode(
        d->m_pauseNode, create, []() -> std::unique_ptr<CPrimitive> { return std::make_unique<CPausePrimitive>(); },
        QStringLiteral("Pauses"));
}

// The pause node pauses at the frame: it is visible, the field is not
// 1, and its "PauseEnabled" there is non-zero.
bool CSceneGraph::IsPausedAt(int32_t frame, int32_t field)
{
    CNode* node = GetPauseNode();
    if (!node || field == 1) {
        return false;
    }
    if (CPrimitive* primitive = node->GetPrimitive(); primitive && !primitive->IsVisible()) {
        return false;
    }
    const CAnimationState* state = node->GetAnimationState(frame, field);
    return state && state->GetAttribute(orvia::attr::PauseEnabled, true) != 0.0;
}

// The events node's active transformation (the node is not made); null without.
CTransformation* CSceneGraph::GetEventsTransformation() const
{
    CNode* events = GetEventsNode();
    return events ? events->GetActiveTransformation() : nullptr;
}

// Event frames: the events node's pauses of type 4.
// The next after the frame, else the maximum end frame.
int32_t CSceneGraph::GetNextEventFrame(int32_t frame)
{
    const CNode* events = GetEventsNode();
    const int32_t next = events ? events->FindNextPause(frame, kEventPauseType, false) : -1;
    return next > frame ? next : GetMaxEndFrame();
}

// The previous before the frame, else 0.
int32_t CSceneGraph::GetPreviousEventFrame(int32_t frame)
{
    const CNode* events = GetEventsNode();
    const int32_t previous = events ? events->FindPrevPause(frame, kEventPauseType) : -1;
    return previous >= 0 && previous < frame ? previous : 0;
}

// The last event, the next or previous one from the default output's
// displayed frame, the n-th event (the maximum end frame when there is
// none), or for any other code up to 1 the minimum start frame.
int32_t CSceneGraph::GetEventFrame(int32_t code)
{
    const orvia::ISceneOutput* output = GetDefaultFrameBuffer();
    switch (code) {
    case kLastEvent:
        return GetPreviousEventFrame(GetMaxEndFrame());
    case kNextEventFromDisplay:
        return output ? GetNextEventFrame(output->GetDisplayFrame()) : GetMaxEndFrame();
    case kPreviousEventFromDisplay:
        return output ? GetPreviousEventFrame(output->GetDisplayFrame()) : GetMinStartFrame();
    default:
        break;
    }
    if (code <= 1) {
        return GetMinStartFrame();
    }
    const CNode* events = GetEventsNode();
    const int32_t frame = events ? events->FindNthPause(code - 1, kEventPauseType) : -1;
    return frame == -1 ? GetMaxEndFrame() : frame;
}

// A further event node of the transform (empty: the active one):
// "Events" for the first, "Event %d" (count + 1) for the next ones.
CNode* CSceneGraph::AddEventNode(const QString& transformName)
{
    const QString name = transformName.isEmpty() ? GetActiveTransformName() : transformName;
    CPrimitive* primitive = CreatePrimitive(orvia::ptype::Events);
    if (!primitive) {
        return nullptr;
    }
    auto* node = new CNode(primitive, this, true);
    node->SetHoldLastFrame(false);
    const int32_t count = CountEventPrimitiveNodes(name);
    node->SetName(count == 0 ? QStringLiteral("Events") : QStringLiteral("Event %1").arg(count + 1));
    if (AddLink(node, nullptr, -1, true) < 0) {
        if (node->GetRefCount() == 0) {
            node->AddRef("AddEventNode");
            node->Release("AddEventNode");
        }
        return nullptr;
    }
    if (d->m_document && d->m_document->GetCurrentScene() == this) {
        d->m_document->UpdateAllViews(orvia::ISceneDocument::kHintNodeChanged, node);
    } else {
        SetEventAnnouncementNode(node);
    }
    return node;
}

// The event node for a transform: the first event node of the timeline
// that has the transformation (any event node for an empty name); with
// `create`, the first event node met gets the transformation (from its
// look at the default output's current frame, made active). Without
// one, the transform's first event node, else the events node
// (GetEventsNode with `create`).
CNode* CSceneGraph::FindEventNodeForTransform(bool create, const QString& transformName)
{
    for (CNode* node = GetNextTimelineNode(nullptr); node; node = GetNextTimelineNode(node)) {
        const CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || !primitive->IsEventPrimitive()) {
            continue;
        }
        if (transformName.isEmpty() || node->HasTransformation(transformName)) {
            return node;
        }
        if (create) {
            d->GiveEventNodeTransform(*node, transformName);
            return node;
        }
    }
    if (!transformName.isEmpty()) {
        if (CNode* node = d->GetNextEventPrimitiveNode(nullptr, transformName)) {
            return node;
        }
    }
    bool made = create;
    return GetEventsNode(&made, transformName);
}

bool CSceneGraph::Data::GiveEventNodeTransform(CNode& node, const QString& transformName)
{
    // The new transformation starts from the node's look at the frame the
    // default output stands on.
    const orvia::ISceneOutput* output = q.GetDefaultFrameBuffer();
    const CAnimationState* state = node.GetAnimationState(output ? output->GetCueFrame() : 0, 0, false);
    if (!node.AddTransformation(transformName, false, state, node.GetStartFrame())) {
        return false;
    }
    node.SetActiveTransformation(transformName);
    node.SetHoldLastFrame(false);
    return true;
}
