#include "automation/appproxies/EventProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/ChangeNotices.h"
#include "events/EventPrimitive.h"
#include "events/chain/PlaybackEvent.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"

namespace orvia::automation {

namespace {

using EventP = CEventProxy;

CDispatchMap MakeEventMap()
{
    CDispatchMap map;
    AddReadOnly<EventP>(map, "Name", VT_BSTR, [](EventP& p) { return Variant::FromString(p.GetName()); }); // 1
    AddMethod<EventP>(map, "Type", {}, VT_I4, [](EventP& p, DispatchCall&) { return Variant::FromI4(p.Type()); });
    AddMethod<EventP>(map, "Frame", {}, VT_I4, [](EventP& p, DispatchCall&) { return Variant::FromI4(p.Frame()); });
    AddMethod<EventP>(map, "Move", {VT_I4}, VT_BOOL,
                      [](EventP& p, DispatchCall& c) { return Variant::FromBool(p.Move(c.Long(0))); });
    AddMethod<EventP>(map, "SetParam", {VT_BSTR, VT_VARIANT}, VT_BOOL, [](EventP& p, DispatchCall& c) { // 5
        return Variant::FromBool(p.SetParam(c.Arg(0).String(), c.Arg(1)));
    });
    AddMethod<EventP>(map, "AddEvent", {VT_I4, VT_I4}, VT_BOOL,
                      [](EventP& p, DispatchCall& c) { return Variant::FromBool(p.AddEvent(c.Long(0), c.Long(1))); });
    AddMethod<EventP>(map, "GetParam", {VT_BSTR}, VT_VARIANT,
                      [](EventP& p, DispatchCall& c) { return p.GetParam(c.Arg(0).String()); });
    AddReadOnly<EventP>(map, "Node", VT_DISPATCH, [](EventP& p) { return DispatchValue(p.GetNode()); }); // 8
    return map;
}

} // namespace

#define ORVIA_EVENT_MEMBER(name) "CEventProxy::" name, EntryLine("CEventProxy::" name, this)

CEventProxy::CEventProxy() = default;

CEventProxy::CEventProxy(CEventPrimitive* owner, CPlaybackEvent* event, int32_t frame)
    : m_primitive(owner), m_ownerNode(owner ? owner->GetOwnerNode() : nullptr),
      m_alive(m_ownerNode ? m_ownerNode->GetLivenessToken() : nullptr), m_event(event), m_frame(frame)
{
}

CEventProxy::~CEventProxy() = default;

const CDispatchMap& CEventProxy::Map()
{
    static const CDispatchMap map = MakeEventMap();
    return map;
}

template <class Body>
bool CEventProxy::WithOwner(Body&& body)
{
    if (!m_primitive || !m_alive)
        return false;
    bool reached = false;
    m_alive->Access([&] {
        if (m_ownerNode->GetPrimitive() != m_primitive)
            return; // the node took another primitive: this one may be gone
        reached = true;
        body(*m_primitive);
    });
    return reached;
}

CPlaybackEvent* CEventProxy::Bound() const
{
    if (!m_event)
        return nullptr;
    if (!m_primitive)
        return m_event; // the caller that bound it keeps it
    return m_primitive->HoldsEventAt(m_event, m_frame) ? m_event : nullptr;
}

void CEventProxy::Unbind()
{
    m_event = nullptr;
    m_frame = kUnboundFrame;
}

CNode* CEventProxy::AnnouncedNode(CPlaybackEvent& event) const
{
    return m_primitive ? m_primitive->GetOwnerNode() : event.GetNode();
}

template <class Result, class Body>
Result CEventProxy::OnBound(Result empty, Body&& body)
{
    Result result = empty;
    const auto run = [&] {
        if (CPlaybackEvent* event = Bound())
            result = body(*event);
    };
    if (!WithOwner([&](CEventPrimitive&) { run(); }) && !m_primitive)
        run();
    return result;
}

QString CEventProxy::GetName()
{
    return RunMember(this, ORVIA_EVENT_MEMBER("GetName"),
                     [&] { return OnBound(QString(), [](CPlaybackEvent& e) { return e.GetTypeName(); }); });
}

int32_t CEventProxy::Type()
{
    return RunMember(this, ORVIA_EVENT_MEMBER("Type"), [&] {
        return OnBound(kUnboundType, [](CPlaybackEvent& e) { return e.GetKind(); });
    });
}

int32_t CEventProxy::Frame()
{
    return RunMember(this, ORVIA_EVENT_MEMBER("Frame"), [&] {
        return OnBound(static_cast<int32_t>(kUnboundFrame), [this](CPlaybackEvent&) { return m_frame; });
    });
}

bool CEventProxy::AddEvent(int32_t kind, int32_t frame)
{
    return RunMember(this, "CEventProxy::AddEvent",
                     EntryLine("CEventProxy::AddEvent", this, QString::asprintf(",lFrame=%d", frame)), [&] {
                         WithOwner([&](CEventPrimitive& owner) {
                             CPlaybackEvent* event = owner.FindEventOfKind(kind, frame);
                             if (!event && kind != 0)
                                 event = owner.AddEventAtFrame(kind, frame);
                             m_event = event;
                             if (event)
                                 m_frame = frame;
                         });
                         return true;
                     });
}

bool CEventProxy::Move(int32_t frame)
{
    return RunMember(this, "CEventProxy::Move", EntryLine("CEventProxy::Move", this, QString::asprintf(",lFrame=%d", frame)),
                     [&] {
                         bool moved = false;
                         WithOwner([&](CEventPrimitive& owner) {
                             CPlaybackEvent* event = Bound();
                             if (!event || owner.FindEventOfKind(event->GetKind(), frame))
                                 return;
                             const int32_t kind = event->GetKind();
                             CPlaybackEvent* target = owner.AddEventAtFrame(kind, frame);
                             if (!target)
                                 return;
                             target->CopyFrom(*event);
                             owner.RemoveEventAtFrame(kind, m_frame);
                             m_event = target;
                             m_frame = frame;
                             NotifyNodeChanged(owner.GetOwnerNode(), kEventChangeCode,
                                                                kEventChangeArgument);
                             moved = true;
                         });
                         return moved;
                     });
}

Variant CEventProxy::GetParam(const QString& name)
{
    return RunMember(
        this, "CEventProxy::GetParam",
        EntryLine("CEventProxy::GetParam", this, QStringLiteral(",szParam=\"%1\"").arg(name)), [&] {
            return OnBound(Variant(), [&](CPlaybackEvent& event) {
                Variant value = ReadParam(event, name.toLower());
                CLogger::Instance().Log(1, "KOVA", "CEventProxy::GetParam(this:%p,szParam=\"%s\") returning %s",
                                        static_cast<const void*>(this), name.toUtf8().constData(),
                                        VariantToLogString(value).c_str());
                return value;
            });
        });
}

bool CEventProxy::SetParam(const QString& name, const Variant& value)
{
    return RunMember(this, "CEventProxy::SetParam",
                     EntryLine("CEventProxy::SetParam", this,
                               QStringLiteral(",szParam=\"%1\",vValue=\"%2\"")
                                   .arg(name, QString::fromStdString(VariantToLogString(value)))),
                     [&] {
                         return OnBound(false, [&](CPlaybackEvent& event) {
                             CNode* node = AnnouncedNode(event);
                             const bool changed = WriteParam(event, name, value);
                             if (changed)
                                 NotifyNodeChanged(node, kEventChangeCode, kEventChangeArgument);
                             return changed;
                         });
                     });
}

CDispatchObject* CEventProxy::GetNode()
{
    return RunMember(this, ORVIA_EVENT_MEMBER("GetNode"), [&]() -> CDispatchObject* {
        CDispatchObject* proxy = nullptr;
        WithOwner([&](CEventPrimitive& owner) {
            INodeProxyFactory* factory = Service<INodeProxyFactory>();
            CNode* node = owner.GetOwnerNode();
            if (!factory || !node)
                return;
            IAutomationProxy* made = factory->CreateNodeProxy(*node);
            proxy = dynamic_cast<CDispatchObject*>(made);
            if (made && !proxy)
                made->Release();
        });
        return proxy;
    });
}

} // namespace orvia::automation
