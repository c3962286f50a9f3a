// The transition proxy itself: construction and release, the lock order of
// its members, its name, hot key, flags, copy and lengths, and its member
// table. Events are in TransitionProxyEvents.cpp, activation, nodes and the
// GPI input in TransitionProxyActivation.cpp.

#include "automation/transitionproxies/TransitionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneDocument.h"
#include "scene/safety/LivenessToken.h"

namespace orvia::automation {

namespace {

using TransP = CTransitionProxy;

// The hot key value: the key word above, Ctrl, Alt and Shift in bits 0 to 2.
constexpr uint32_t kHotKeyFlagBits = 0x7;
constexpr uint32_t kHotKeyWordShift = 16;
// The views hear of a transition's change: hint 23 with no node.
constexpr uint32_t kTransitionHint = 23;
// A transition re-timed by a client: starts and keys scale, the views follow.
constexpr uint32_t kTransitionLengthFlags = CSceneGraph::kLengthMoveStarts | CSceneGraph::kLengthRefreshViews;

// The scene's name as its log lines give it.
QByteArray SceneLogName(const CSceneGraph& scene)
{
    return scene.GetMessageName().toLocal8Bit();
}

} // namespace

CTransitionProxy::CTransitionProxy(CTransformEvent& transition, CSceneProxy& sceneProxy)
    : m_transition(&transition), m_alive(transition.GetLivenessToken()), m_sceneProxy(&sceneProxy),
      m_cachedName(transition.GetName())
{
    m_sceneProxy->AddRef();
}

CTransitionProxy::~CTransitionProxy() = default;

void CTransitionProxy::OnFinalRelease()
{
    CLogger::Instance().Log(1, "KOVA", "CTransitionProxy::OnFinalRelease(this:%p)", static_cast<void*>(this));
    if (CSceneProxy* scene = std::exchange(m_sceneProxy, nullptr))
        scene->Release();
    CSafeAccessProxy::OnFinalRelease();
}

bool CTransitionProxy::Detach()
{
    TryLock(kNoTimeout);
    m_transition = nullptr;
    m_alive.reset();
    CSceneProxy* scene = std::exchange(m_sceneProxy, nullptr);
    Unlock();
    if (scene)
        scene->Release();
    return true;
}

void* CTransitionProxy::GetObject()
{
    void* object = nullptr;
    Use([&](CSceneGraph*, CTransformEvent& transition) { object = &transition; });
    return object;
}

bool CTransitionProxy::Use(const std::function<void(CSceneGraph*, CTransformEvent&)>& body)
{
    bool ran = false;
    const auto inner = [&](CSceneGraph* scene) {
        TryLock(kNoTimeout);
        const std::shared_ptr<LivenessToken> alive = m_alive;
        CTransformEvent* transition = m_transition;
        if (alive && transition)
            ran = alive->Access([&] { body(scene, *transition); });
        Unlock();
    };
    // The scene proxy's lock (and the scene's token) come first.
    CSceneProxy* sceneProxy = m_sceneProxy;
    if (!sceneProxy || !sceneProxy->WithScene([&](CSceneGraph& scene) { inner(&scene); }))
        inner(nullptr);
    return ran;
}

void CTransitionProxy::NotifyFirstNode(CSceneGraph& scene)
{
    constexpr uint32_t kFirstNodeCode = 11;
    constexpr uint32_t kFirstNodeArgument = 2;
    if (CNode* first = scene.GetNextNodeInTransform(nullptr, nullptr))
        NotifyNodeChanged(first, kFirstNodeCode, kFirstNodeArgument);
}

QString CTransitionProxy::GetName()
{
    return RunMember(this, "CTransitionProxy::GetName", EntryLine("CTransitionProxy::GetName", this), [&] {
        QString name;
        const bool found = Use([&](CSceneGraph*, CTransformEvent& transition) { name = transition.GetName(); });
        if (found)
            m_cachedName = name;
        CLogger::Instance().Log(found ? 1 : 7, "Plugin", "Transition.Name returning - %s", name.toLocal8Bit().constData());
        return name;
    });
}

void CTransitionProxy::SetName(const QString& name)
{
    RunMember(this, "CTransitionProxy::SetName",
              EntryLine("CTransitionProxy::SetName", this, QStringLiteral(",lpszNewValue=%1").arg(name)), [&] {
                  Use([&](CSceneGraph* scene, CTransformEvent& transition) {
                      const QString old = transition.GetName();
                      // The scene's base transition keeps its name (every
                      // node's own animation is filed under it); the scene
                      // refuses an empty name and one another transition has.
                      if (!scene || old == scene->GetTransformSetName() || !scene->RenameTransition(old, name))
                          return;
                      m_cachedName = transition.GetName();
                      CLogger::Instance().Log(1, "Plugin", "%s Transition was %s now %s", SceneLogName(*scene).constData(),
                                              old.toLocal8Bit().constData(), name.toLocal8Bit().constData());
                  });
              });
}

int32_t CTransitionProxy::GetHotKey()
{
    return RunMember(this, "CTransitionProxy::GetHotKey", EntryLine("CTransitionProxy::GetHotKey", this), [&] {
        uint32_t value = 0;
        Use([&](CSceneGraph*, CTransformEvent& transition) {
            // The model keeps "no key" as key word 0.
            const uint32_t packed = transition.GetHotKey();
            const uint32_t word = packed >> kHotKeyWordShift;
            value = ((word == 0 ? kNoHotKey : word) << kHotKeyWordShift) | (packed & kHotKeyFlagBits);
        });
        return static_cast<int32_t>(value);
    });
}

void CTransitionProxy::SetHotKey(int32_t value)
{
    RunMember(this, "CTransitionProxy::SetHotKey",
              EntryLine("CTransitionProxy::SetHotKey", this, QString::asprintf(",nNewValue=%d", value)), [&] {
                  Use([&](CSceneGraph* scene, CTransformEvent& transition) {
                      const auto bits = static_cast<uint32_t>(value);
                      const uint32_t word = bits >> kHotKeyWordShift;
                      transition.SetHotKey(((word == kNoHotKey ? 0u : word) << kHotKeyWordShift) | (bits & kHotKeyFlagBits));
                      if (scene)
                          NotifyFirstNode(*scene);
                  });
              });
}

bool CTransitionProxy::GetVisible()
{
    return RunMember(this, "CTransitionProxy::GetVisible", EntryLine("CTransitionProxy::GetVisible", this), [&] {
        bool visible = false;
        Use([&](CSceneGraph*, CTransformEvent& transition) { visible = transition.IsVisible(); });
        return visible;
    });
}

void CTransitionProxy::SetVisible(bool visible)
{
    RunMember(this, "CTransitionProxy::SetVisible",
              EntryLine("CTransitionProxy::SetVisible", this, QString::asprintf(",bVisible=%d", visible ? 1 : 0)), [&] {
                  Use([&](CSceneGraph* scene, CTransformEvent& transition) {
                      transition.SetVisible(visible);
                      ISceneDocument* document = scene ? SceneEditingDocument(*scene) : nullptr;
                      if (document)
                          document->UpdateAllViews(kTransitionHint, nullptr);
                  });
              });
}

bool CTransitionProxy::GetAllowReactivation()
{
    return RunMember(this, "CTransitionProxy::GetReactivation", EntryLine("CTransitionProxy::GetReactivation", this), [&] {
        bool allow = false;
        Use([&](CSceneGraph*, CTransformEvent& transition) { allow = !transition.GetNoReactivation(); });
        return allow;
    });
}

void CTransitionProxy::SetAllowReactivation(bool allow)
{
    RunMember(this, "CTransitionProxy::SetReactivation",
              EntryLine("CTransitionProxy::SetReactivation", this, QString::asprintf(",bAllow=%d", allow ? 1 : 0)),
              [&] { Use([&](CSceneGraph*, CTransformEvent& transition) { transition.SetNoReactivation(!allow); }); });
}

CDispatchObject* CTransitionProxy::Copy(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    return RunMember(this, "CTransitionProxy::Copy",
                     EntryLine("CTransitionProxy::Copy", this, QStringLiteral(",sName=%1").arg(name)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* copy = nullptr;
                         Use([&](CSceneGraph* scene, CTransformEvent& transition) {
                             auto* manager = scene ? dynamic_cast<CTransformEventMgr*>(&scene->GetTransformEvents()) : nullptr;
                             CSceneProxy* sceneProxy = m_sceneProxy;
                             if (!manager || !sceneProxy)
                                 return;
                             // Null when a transition of the name exists.
                             if (CTransformEvent* made = manager->CopyEvent(name, transition.GetName(), false))
                                 copy = CreateTransitionProxy(*sceneProxy, made);
                         });
                         return copy;
                     });
}

int32_t CTransitionProxy::GetAnimationLength()
{
    return RunMember(this, "CTransitionProxy::GetAnimationLength",
                     EntryLine("CTransitionProxy::GetAnimationLength", this), [&] {
                         int32_t length = 0;
                         Use([&](CSceneGraph*, CTransformEvent& transition) { length = transition.GetLastFrame() + 1; });
                         return length;
                     });
}

// The transition's nodes re-timed so that it lasts `length` frames, as
// the scene's AnimationLength re-times the active one (starts and keys
// scale; the views follow). Nothing for a length of 0 or less.
void CTransitionProxy::SetAnimationLength(int32_t length)
{
    RunMember(this, "CTransitionProxy::SetAnimationLength",
              EntryLine("CTransitionProxy::SetAnimationLength", this, QString::asprintf(",lAnimLen=%d", length)), [&] {
                  Use([&](CSceneGraph* scene, CTransformEvent& transition) {
                      const QString name = transition.GetName();
                      if (scene)
                          scene->FollowTransform(static_cast<float>(length), kTransitionLengthFlags, &name);
                  });
              });
}

int32_t CTransitionProxy::GetAdjustedAnimationLength()
{
    return RunMember(this, "CTransitionProxy::GetAdjustedAnimationLength",
                     EntryLine("CTransitionProxy::GetAdjustedAnimationLength", this), [&] {
                         int32_t length = 0;
                         // The frames up to the next transition's start in the
                         // scene's playback order; -1 when it does not play.
                         Use([&](CSceneGraph* scene, CTransformEvent& transition) {
                             if (scene)
                                 length = scene->GetCaptureTransitionLength(transition.GetName());
                         });
                         return length;
                     });
}

CDispatchObject* CreateTransitionProxy(CSceneProxy& sceneProxy, CTransformEvent* transition)
{
    return transition ? new CTransitionProxy(*transition, sceneProxy) : nullptr;
}

namespace {

CDispatchMap MakeTransitionMap()
{
    CDispatchMap map;
    AddProperty<TransP>(
        map, "Name", VT_BSTR, [](TransP& p) { return Variant::FromString(p.GetName()); },
        [](TransP& p, const Variant& v) { p.SetName(v.String()); });
    AddProperty<TransP>(
        map, "HotKey", VT_I4, [](TransP& p) { return Variant::FromI4(p.GetHotKey()); },
        [](TransP& p, const Variant& v) { p.SetHotKey(static_cast<int32_t>(v.Int64())); });
    AddMethod<TransP>(map, "Activate", {}, VT_EMPTY, [](TransP& p, DispatchCall&) {
        p.Activate();
        return Variant();
    });
    AddMethod<TransP>(map, "AddNode", {VT_VARIANT}, VT_EMPTY, [](TransP& p, DispatchCall& c) {
        p.AddNode(c.Arg(0));
        return Variant();
    });
    AddMethod<TransP>(map, "AddNodeByID", {VT_I4}, VT_EMPTY, [](TransP& p, DispatchCall& c) {
        p.AddNodeByID(c.Long(0));
        return Variant();
    });
    AddMethod<TransP>(map, "DelOutputGPIs", {VT_I4}, VT_BOOL,
                      [](TransP& p, DispatchCall& c) { return Variant::FromBool(p.DelOutputGPIs(c.Long(0))); });
    AddMethod<TransP>(map, "AddOutputGPI", {VT_I4, VT_I4}, VT_BOOL,
                      [](TransP& p, DispatchCall& c) { return Variant::FromBool(p.AddOutputGPI(c.Long(0), c.Long(1))); });
    AddMethod<TransP>(map, "GetEvent", {VT_I4, VT_I4}, VT_DISPATCH,
                      [](TransP& p, DispatchCall& c) { return DispatchValue(p.GetEvent(c.Long(0), c.Long(1))); });
    AddMethod<TransP>(map, "AddEvent", {VT_I4, VT_I4}, VT_DISPATCH,
                      [](TransP& p, DispatchCall& c) { return DispatchValue(p.AddEvent(c.Long(0), c.Long(1))); });
    AddMethod<TransP>(map, "Event", {VT_I4, VT_I4}, VT_DISPATCH,
                      [](TransP& p, DispatchCall& c) { return DispatchValue(p.Event(c.Long(0), c.Long(1))); });
    AddMethod<TransP>(map, "AddFrameNotification", {VT_I4}, VT_I4,
                      [](TransP& p, DispatchCall& c) { return Variant::FromI4(p.AddFrameNotification(c.Long(0))); });
    AddMethod<TransP>(map, "SetGPI", {VT_I4}, VT_BOOL,
                      [](TransP& p, DispatchCall& c) { return Variant::FromBool(p.SetGPI(c.Long(0))); });
    AddMethod<TransP>(map, "NewEvent", {VT_I4, VT_I4}, VT_DISPATCH,
                      [](TransP& p, DispatchCall& c) { return DispatchValue(p.NewEvent(c.Long(0), c.Long(1))); });
    AddProperty<TransP>(
        map, "Visible", VT_BOOL, [](TransP& p) { return Variant::FromBool(p.GetVisible()); },
        [](TransP& p, const Variant& v) { p.SetVisible(v.Int64() != 0); });
    AddProperty<TransP>(
        map, "AllowReactivation", VT_BOOL, [](TransP& p) { return Variant::FromBool(p.GetAllowReactivation()); },
        [](TransP& p, const Variant& v) { p.SetAllowReactivation(v.Int64() != 0); });
    AddMethod<TransP>(map, "Copy", {VT_BSTR, VT_I4}, VT_DISPATCH,
                      [](TransP& p, DispatchCall& c) { return DispatchValue(p.Copy(c.Text(0))); });
    AddProperty<TransP>(
        map, "AnimationLength", VT_I4, [](TransP& p) { return Variant::FromI4(p.GetAnimationLength()); },
        [](TransP& p, const Variant& v) { p.SetAnimationLength(static_cast<int32_t>(v.Int64())); });
    AddReadOnly<TransP>(map, "AdjustedAnimationLength", VT_I4,
                        [](TransP& p) { return Variant::FromI4(p.GetAdjustedAnimationLength()); });
    return map;
}

} // namespace

const CDispatchMap& CTransitionProxy::Map()
{
    static const CDispatchMap map = MakeTransitionMap();
    return map;
}

} // namespace orvia::automation
