// The scene proxy's transition members: look-ups by name or role, the list
// of all, adding, deleting and activating transitions (one or a list), the
// active transition's name, and a new events node for a transition.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/EventProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "automation/transitionproxies/TransitionProxy.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "events/EventPrimitive.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace orvia::automation {

namespace {

// The scene's transition manager; null when the scene has none.
CTransformEventMgr* TransitionsOf(CSceneGraph& scene)
{
    return dynamic_cast<CTransformEventMgr*>(&scene.GetTransformEvents());
}

// A transition by its own name, without making one.
CTransformEvent* ExistingTransition(CTransformEventMgr& manager, const QString& name)
{
    return manager.FindOrCreateEvent(name, false, true);
}

QByteArray TransitionLogText(const QString& text)
{
    return text.toLocal8Bit();
}

// A role name finds the transition of its slot, any other name itself;
// when that finds nothing, the given name is tried as it stands.
CTransformEvent* FindSceneTransition(CSceneGraph& scene, const QString& name)
{
    CTransformEventMgr* manager = TransitionsOf(scene);
    if (!manager || name.isEmpty())
        return nullptr;
    const QString resolved = scene.GetRoleTransformName(CSceneGraph::GetTransformKind(name), name);
    if (CTransformEvent* found = ExistingTransition(*manager, resolved))
        return found;
    return resolved == name ? nullptr : ExistingTransition(*manager, name);
}

} // namespace

CDispatchObject* CSceneProxy::TransitionByName(const QString& name)
{
    return RunMember(this, "CSceneProxy::GetTransitionByName",
                     EntryLine("CSceneProxy::GetTransitionByName", this, QStringLiteral(",szName=%1").arg(name)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         WithScene([&](CSceneGraph& scene) {
                             proxy = CreateTransitionProxy(*this, FindSceneTransition(scene, name));
                         });
                         return proxy;
                     });
}

CDispatchObject* CSceneProxy::GetActiveTransition()
{
    return RunMember(this, "CSceneProxy::GetActiveTransition", EntryLine("CSceneProxy::GetActiveTransition", this),
                     [&]() -> CDispatchObject* {
                         SceneProxyLock lock(*this);
                         QString name;
                         if (!WithScene([&](CSceneGraph& scene) { name = scene.GetActiveTransformName(); }))
                             return nullptr;
                         return TransitionByName(name);
                     });
}

bool CSceneProxy::ActivateEvent(const QString& name)
{
    return RunMember(this, "CSceneProxy::ActivateEvent",
                     EntryLine("CSceneProxy::ActivateEvent", this, QStringLiteral(",pcszEvent=%1").arg(name)), [&] {
                         bool activated = false;
                         // The name as it stands: no role, no pause release.
                         ReachScene([&](CSceneGraph& scene) {
                             activated = scene.ActivateTransform(name, CSceneGraph::kRefreshViews);
                         });
                         return activated;
                     });
}

CDispatchObject* CSceneProxy::AddTransition(const QString& name, const Variant& options)
{
    return RunMember(this, "CSceneProxy::AddTransition",
                     EntryLine("CSceneProxy::AddTransition", this, QStringLiteral(",zName=%1").arg(name)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         WithScene([&](CSceneGraph& scene) {
                             if (scene.HasTransform(name))
                                 return;
                             Variant plain;
                             bool fromCurrentState = false;
                             if (Succeeded(options.CopyDeref(&plain)) && plain.Type() != VT_EMPTY && plain.Type() != VT_ERROR) {
                                 VARIANT_BOOL value = 0;
                                 const HRESULT converted = plain.ChangeTypeToBool(&value);
                                 if (Failed(converted))
                                     throw CDispatchException(converted, CDispatchException::DefaultText());
                                 fromCurrentState = value != 0;
                             }
                             CTransformEventMgr* manager = TransitionsOf(scene);
                             if (!manager)
                                 return;
                             // The transition is there before the nodes join it.
                             if (fromCurrentState)
                                 manager->FindOrCreateEvent(name, true, false);
                             if (scene.AddTransition(name, fromCurrentState))
                                 proxy = CreateTransitionProxy(*this, ExistingTransition(*manager, name));
                         });
                         return proxy;
                     });
}

CDispatchObject* CSceneProxy::Transition(const QString& name, const Variant& options)
{
    return RunMember(this, "CSceneProxy::GetTransition",
                     EntryLine("CSceneProxy::GetTransition", this, QStringLiteral(",szName=%1").arg(name)),
                     [&]() -> CDispatchObject* {
                         const bool create = options.Type() == VT_BOOL && options.Int64() != 0;
                         SceneProxyLock lock(*this);
                         CDispatchObject* proxy = TransitionByName(name);
                         if (!proxy && create)
                             proxy = AddTransition(name, Variant::FromBool(false));
                         return proxy;
                     });
}

Variant CSceneProxy::Transitions()
{
    return RunMember(this, "CSceneProxy::GetTransitions", EntryLine("CSceneProxy::GetTransitions", this), [&] {
        std::vector<Variant> proxies;
        WithScene([&](CSceneGraph& scene) {
            CTransformEventMgr* manager = TransitionsOf(scene);
            QString name;
            // Name order: the names' bytes, so "B" comes before "a".
            while (manager && manager->GetNextEventName(name, nullptr)) {
                if (CDispatchObject* proxy = CreateTransitionProxy(*this, ExistingTransition(*manager, name)))
                    proxies.push_back(DispatchValue(proxy));
            }
        });
        return proxies.empty() ? Variant() : Variant::FromArray(std::move(proxies));
    });
}

void CSceneProxy::DeleteTransition(const QString& name)
{
    RunMember(this, "CSceneProxy::DeleteTransition",
              EntryLine("CSceneProxy::DeleteTransition", this, QStringLiteral(",szName=%1").arg(name)), [&] {
                  if (name.isEmpty())
                      return;
                  // The scene keeps its base transition; the deleted one's
                  // proxies find nothing from now on.
                  WithScene([&](CSceneGraph& scene) { scene.DeleteTransition(name, false); });
              });
}

int32_t CSceneProxy::ActivateTransitions(const Variant& list)
{
    return RunMember(this, "CSceneProxy::ActivateTransitions", EntryLine("CSceneProxy::ActivateTransitions", this), [&] {
        std::vector<QString> names;
        if (Failed(VariantToStringArray(list, &names, -1)))
            names.clear();
        CLogger& log = CLogger::Instance();
        const void* self = this;
        log.Log(1, "KOVA", "CSceneProxy::ActivateTransitions(this:%p) - %d activations requested", self,
                static_cast<int>(names.size()));
        if (names.empty())
            return 0;
        int32_t activated = 0;
        SceneProxyLock lock(*this);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool last = i + 1 == names.size();
            const bool reached = WithScene([&](CSceneGraph& scene) {
                CTransformEvent* transition = FindSceneTransition(scene, names[i]);
                if (!transition) {
                    log.Log(3, "KOVA", "CSceneProxy::ActivateTransitions(this:%p) did not find transition \"%s\"", self,
                            TransitionLogText(names[i]).constData());
                    return;
                }
                const QString own = transition->GetName();
                log.Log(1, "KOVA", "CSceneProxy::ActivateTransitions(this:%p) - activating \"%s\"", self,
                        TransitionLogText(own).constData());
                ReleasePause();
                if (scene.ActivateTransform(own, last ? CSceneGraph::kRefreshViews : 0u))
                    ++activated;
                else
                    log.Log(3, "KOVA", "CSceneProxy::ActivateTransitions(this:%p) failed to activate transition \"%s\"",
                            self, TransitionLogText(own).constData());
            });
            if (!reached)
                break;
        }
        log.Log(1, "KOVA", "CSceneProxy::ActivateTransitions(this:%p) completed - %d transitions activated", self,
                activated);
        return activated;
    });
}

QString CSceneProxy::GetActiveTransitionName()
{
    return RunMember(this, "CSceneProxy::GetActiveTransitionName", EntryLine("CSceneProxy::GetActiveTransitionName", this),
                     [&] {
                         QString name;
                         WithScene([&](CSceneGraph& scene) { name = scene.GetActiveTransformName(); });
                         return name;
                     });
}

void CSceneProxy::SetActiveTransitionName(const QString& name)
{
    RunMember(this, "CSceneProxy::SetActiveTransitionName",
              EntryLine("CSceneProxy::SetActiveTransitionName", this, QStringLiteral(",zTransName=%1").arg(name)), [&] {
                  if (name.isEmpty())
                      return;
                  WithScene([&](CSceneGraph& scene) {
                      if (CTransformEvent* transition = FindSceneTransition(scene, name))
                          scene.ActivateTransform(transition->GetName(), CSceneGraph::kRefreshViews);
                  });
              });
}

CDispatchObject* CSceneProxy::NewEvent(const Variant& transition)
{
    const Variant& value = transition.IsByRef() && transition.ByRef() ? *transition.ByRef() : transition;
    const QString name = value.BaseType() == VT_BSTR ? value.String() : QString();
    // The entry line ends without the argument and without its parenthesis.
    return RunMember(this, "CSceneProxy::NewEvent", QString::asprintf("CSceneProxy::NewEvent(this:%p", static_cast<void*>(this)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         WithScene([&](CSceneGraph& scene) {
                             const QString previous = scene.GetActiveTransformName();
                             if (!name.isEmpty())
                                 scene.ActivateTransform(name, CSceneGraph::kRefreshViews);
                             CNode* node = scene.AddEventNode(name);
                             auto* events = node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
                             if (events)
                                 proxy = new CEventProxy(events, nullptr, CEventProxy::kUnboundFrame);
                             if (!name.isEmpty())
                                 scene.ActivateTransform(previous, CSceneGraph::kRefreshViews);
                         });
                         return proxy;
                     });
}

void AddSceneTransitionRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddReadOnly<SceneP>(own, "ActiveTransition", VT_DISPATCH, [](SceneP& p) { return DispatchValue(p.GetActiveTransition()); });
    AddMethod<SceneP>(own, "TransitionByName", {VT_BSTR}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.TransitionByName(c.Text(0))); });
    AddMethod<SceneP>(own, "ActivateEvent", {VT_BSTR}, VT_BOOL,
                      [](SceneP& p, DispatchCall& c) { return Variant::FromBool(p.ActivateEvent(c.Text(0))); });
    AddMethod<SceneP>(own, "AddTransition", {VT_BSTR, VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.AddTransition(c.Text(0), c.Arg(1))); });
    AddMethod<SceneP>(own, "Transition", {VT_BSTR, VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.Transition(c.Text(0), c.Arg(1))); });
    AddMethod<SceneP>(own, "Transitions", {}, VT_VARIANT, [](SceneP& p, DispatchCall&) { return p.Transitions(); });
    AddMethod<SceneP>(own, "DeleteTransition", {VT_BSTR}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        p.DeleteTransition(c.Text(0));
        return Variant();
    });
    AddMethod<SceneP>(own, "ActivateTransitions", {VT_VARIANT}, VT_I4,
                      [](SceneP& p, DispatchCall& c) { return Variant::FromI4(p.ActivateTransitions(c.Arg(0))); });
    AddProperty<SceneP>(
        own, "ActiveTransitionName", VT_BSTR, [](SceneP& p) { return Variant::FromString(p.GetActiveTransitionName()); },
        [](SceneP& p, const Variant& v) { p.SetActiveTransitionName(v.String()); });
    AddMethod<SceneP>(own, "NewEvent", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.NewEvent(c.Arg(0))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
