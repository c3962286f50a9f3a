// The transition proxy's events: look-up, creation on the transition's
// events node or on a new one, GPI outputs and frame notifications. While
// a member works on the events node the transition is the scene's active
// one; the scene's own active transition comes back after.

#include "automation/transitionproxies/TransitionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/EventProxy.h"
#include "document/transformevents/TransformEvent.h"
#include "events/EventPrimitive.h"
#include "events/kinds/PBEFrameNotify.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace orvia::automation {

namespace {

constexpr int32_t kNoNotification = -1;
const QString kAddGpiOut = QStringLiteral("Add.GPIOut");
const QString kDelGpiOut = QStringLiteral("Del.GPIOut");
constexpr int32_t kAllGpiOuts = -1;

bool IsEventArgument(int32_t kind, int32_t frame)
{
    return frame >= 0 && static_cast<uint32_t>(kind) <= static_cast<uint32_t>(CTransitionProxy::kLastEventKind);
}

CEventPrimitive* EventsOf(CNode* node)
{
    return node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
}

// Hands a temporary event object one setting and lets it go.
bool SetEventParam(CDispatchObject* proxy, const QString& name, int32_t value)
{
    auto* event = dynamic_cast<CEventProxy*>(proxy);
    const bool set = event && event->SetParam(name, Variant::FromI4(value));
    if (proxy)
        proxy->Release();
    return set;
}

} // namespace

CTransitionProxy::FoundEvent CTransitionProxy::EventOf(int32_t kind, int32_t frame, EventMode mode)
{
    FoundEvent found;
    if (!IsEventArgument(kind, frame))
        return found;
    Use([&](CSceneGraph* scene, CTransformEvent& transition) {
        if (!scene)
            return;
        const QString name = transition.GetName();
        m_cachedName = name;
        const QString previous = scene->GetActiveTransformName();
        Activate();
        CNode* node = nullptr;
        switch (mode) {
        case EventMode::kFind: node = scene->FindEventNodeForTransform(false, name); break;
        case EventMode::kAdd: node = scene->FindEventNodeForTransform(true, name); break;
        case EventMode::kReuse:
            node = scene->CountEventPrimitiveNodes(name) > 0 ? scene->FindEventNodeForTransform(false, name)
                                                            : scene->AddEventNode(name);
            break;
        case EventMode::kFresh: node = scene->AddEventNode(name); break;
        }
        if (CEventPrimitive* events = EventsOf(node)) {
            found.owner = events;
            CPlaybackEvent* there = events->FindEventOfKind(kind, frame);
            if (mode == EventMode::kFind)
                found.event = there;
            else if (mode == EventMode::kAdd)
                found.event = there ? nullptr : events->AddEventAtFrame(kind, frame);
            else
                found.event = there ? there : events->AddEventAtFrame(kind, frame);
        }
        scene->ActivateTransform(previous, CSceneGraph::kRefreshViews);
    });
    return found;
}

CDispatchObject* CTransitionProxy::EventProxyOf(int32_t kind, int32_t frame, EventMode mode)
{
    const FoundEvent found = EventOf(kind, frame, mode);
    return found.event ? new CEventProxy(found.owner, found.event, frame) : nullptr;
}

CDispatchObject* CTransitionProxy::GetEvent(int32_t kind, int32_t frame)
{
    return RunMember(this, "CTransitionProxy::GetEvent",
                     EntryLine("CTransitionProxy::GetEvent", this, QString::asprintf(",iEvType=%d,lFrame=%d", kind, frame)),
                     [&] { return EventProxyOf(kind, frame, EventMode::kFind); });
}

CDispatchObject* CTransitionProxy::AddEvent(int32_t kind, int32_t frame)
{
    return RunMember(this, "CTransitionProxy::AddEvent",
                     EntryLine("CTransitionProxy::AddEvent", this, QString::asprintf(",iEvtype=%d,lFrame=%d", kind, frame)),
                     [&] { return EventProxyOf(kind, frame, EventMode::kAdd); });
}

CDispatchObject* CTransitionProxy::Event(int32_t kind, int32_t frame)
{
    return RunMember(this, "CTransitionProxy::Event",
                     EntryLine("CTransitionProxy::Event", this, QString::asprintf(",eType=%d,lFrame=%d", kind, frame)),
                     [&] { return EventProxyOf(kind, frame, EventMode::kReuse); });
}

CDispatchObject* CTransitionProxy::NewEvent(int32_t kind, int32_t frame)
{
    return RunMember(this, "CTransitionProxy::NewEvent",
                     EntryLine("CTransitionProxy::NewEvent", this, QString::asprintf(",eType=%d,lFrame=%d", kind, frame)),
                     [&] { return EventProxyOf(kind, frame, EventMode::kFresh); });
}

int32_t CTransitionProxy::AddFrameNotification(int32_t frame)
{
    return RunMember(this, "CTransitionProxy::AddFrameNotification",
                     EntryLine("CTransitionProxy::AddFrameNotification", this, QString::asprintf(",lFrame=%d", frame)),
                     [&] {
                         const FoundEvent found = EventOf(kFrameNotifyKind, frame, EventMode::kReuse);
                         auto* notify = dynamic_cast<CPBEFrameNotify*>(found.event);
                         return notify ? notify->GetNotifyId() : kNoNotification;
                     });
}

bool CTransitionProxy::AddOutputGPI(int32_t frame, int32_t gpi)
{
    return RunMember(this, "CTransitionProxy::AddOutputGPI",
                     EntryLine("CTransitionProxy::AddOutputGPI", this, QString::asprintf(",lFrame=%d,iGPI=%d", frame, gpi)),
                     [&] { return SetEventParam(Event(kGpiOutKind, frame), kAddGpiOut, gpi); });
}

bool CTransitionProxy::DelOutputGPIs(int32_t frame)
{
    return RunMember(this, "CTransitionProxy::DelOutputGPIs",
                     EntryLine("CTransitionProxy::DelOutputGPIs", this, QString::asprintf(",lFrame=%d", frame)),
                     [&] { return SetEventParam(GetEvent(kGpiOutKind, frame), kDelGpiOut, kAllGpiOuts); });
}

} // namespace orvia::automation
