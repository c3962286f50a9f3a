// The scene proxy's transition, effect-holder and cut-effect members.
// Built: NewEvent. The others are not built yet: each answers its empty
// result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/EventProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "events/EventPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace orvia::automation {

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
    using K = DispatchMemberKind;
    using SceneP = CSceneProxy;
    rows.AddNeutral("ActiveTransition", K::PropertyGet, {}, VT_DISPATCH);
    rows.AddNeutral("TransitionByName", K::Method, {VT_BSTR}, VT_DISPATCH);
    rows.AddNeutral("ActivateEvent", K::Method, {VT_BSTR}, VT_BOOL);
    rows.AddNeutral("AddTransition", K::Method, {VT_BSTR, VT_VARIANT}, VT_DISPATCH);
    rows.AddNeutral("Transition", K::Method, {VT_BSTR, VT_VARIANT}, VT_DISPATCH);
    rows.AddNeutral("Transitions", K::Method, {}, VT_VARIANT);
    rows.AddNeutral("DeleteTransition", K::Method, {VT_BSTR}, VT_EMPTY);
    rows.AddNeutral("SetEffects", K::Method, {VT_VARIANT, VT_VARIANT}, VT_BOOL);
    rows.AddNeutral("ActivateTransitions", K::Method, {VT_VARIANT}, VT_I4);
    rows.AddNeutral("ActiveTransitionName", K::Property, {}, VT_BSTR);
    rows.AddNeutral("RulesManager", K::PropertyGet, {}, VT_DISPATCH);
    rows.AddNeutral("EffectInHolderName", K::Property, {}, VT_BSTR);
    rows.AddNeutral("EffectOutHolderName", K::Property, {}, VT_BSTR);
    rows.AddNeutral("UpdateInHolderName", K::Property, {}, VT_BSTR);
    rows.AddNeutral("UpdateOutHolderName", K::Property, {}, VT_BSTR);
    rows.AddNeutral("GetEffectInHolder", K::Method, {}, VT_DISPATCH);
    rows.AddNeutral("GetEffectOutHolder", K::Method, {}, VT_DISPATCH);
    rows.AddNeutral("GetUpdateInHolder", K::Method, {}, VT_DISPATCH);
    rows.AddNeutral("GetUpdateOutHolder", K::Method, {}, VT_DISPATCH);
    CDispatchMap own;
    AddMethod<SceneP>(own, "NewEvent", {VT_VARIANT}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall& c) { return DispatchValue(p.NewEvent(c.Arg(0))); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
