// The scene proxy's holder slots (the transitions that bring the scene on
// and take it off, and the two played when it is updated on air) and its
// conditional-transition rule set.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/transitionproxies/TransitionProxy.h"
#include "automation/transitionproxies/TransitionRulesMgrProxy.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "scene/graph/SceneGraph.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <array>

namespace orvia::automation {

namespace {

struct HolderSlot
{
    int32_t kind;
    const char* nameMember;     // the name property
    const char* getLog;         // its getter's log name
    const char* setLog;         // its setter's log name
    const char* holderMember;   // the method handing out the transition
};

constexpr std::array<HolderSlot, 4> kHolderSlots = {{
    {CTransformEventMgr::kEffectIn, "EffectInHolderName", "GetEffectInHolderName", "SetEffectInHolder", "GetEffectInHolder"},
    {CTransformEventMgr::kEffectOut, "EffectOutHolderName", "GetEffectOutHolderName", "SetEffectOutHolder", "GetEffectOutHolder"},
    {CTransformEventMgr::kUpdateIn, "UpdateInHolderName", "GetUpdateInHolderName", "SetUpdateInHolder", "GetUpdateInHolder"},
    {CTransformEventMgr::kUpdateOut, "UpdateOutHolderName", "GetUpdateOutHolderName", "SetUpdateOutHolder", "GetUpdateOutHolder"},
}};

const HolderSlot* SlotOfKind(int32_t kind)
{
    for (const HolderSlot& slot : kHolderSlots) {
        if (slot.kind == kind)
            return &slot;
    }
    return nullptr;
}

std::string HolderLogName(const char* member)
{
    return std::string("CSceneProxy::") + member;
}

CTransformEventMgr* HolderManagerOf(CSceneGraph& scene)
{
    return dynamic_cast<CTransformEventMgr*>(&scene.GetTransformEvents());
}

} // namespace

QString CSceneProxy::GetHolderName(int32_t kind)
{
    const HolderSlot* slot = SlotOfKind(kind);
    const std::string log = HolderLogName(slot ? slot->getLog : "GetHolderName");
    return RunMember(this, log.c_str(), EntryLine(log.c_str(), this), [&] {
        QString name;
        WithScene([&](CSceneGraph& scene) {
            CTransformEventMgr* manager = HolderManagerOf(scene);
            if (CTransformEvent* held = manager ? manager->GetSpecialEvent(kind) : nullptr)
                name = held->GetName();
        });
        return name;
    });
}

void CSceneProxy::SetHolderName(int32_t kind, const QString& name)
{
    const HolderSlot* slot = SlotOfKind(kind);
    const std::string log = HolderLogName(slot ? slot->setLog : "SetHolder");
    RunMember(this, log.c_str(), EntryLine(log.c_str(), this, QStringLiteral(",szName=%1").arg(name)), [&] {
        WithScene([&](CSceneGraph& scene) {
            CTransformEventMgr* manager = HolderManagerOf(scene);
            if (!manager)
                return;
            const CTransformEvent* before = manager->GetSpecialEvent(kind);
            // By name only; a name of no transition empties the slot.
            manager->SetSpecialEvent(kind, name);
            const bool updateSlot = kind == CTransformEventMgr::kUpdateIn || kind == CTransformEventMgr::kUpdateOut;
            if (updateSlot && manager->GetSpecialEvent(kind) != before)
                scene.RebuildLabelMap();
        });
    });
}

CDispatchObject* CSceneProxy::GetHolder(int32_t kind)
{
    const HolderSlot* slot = SlotOfKind(kind);
    const std::string log = HolderLogName(slot ? slot->holderMember : "GetHolder");
    return RunMember(this, log.c_str(), EntryLine(log.c_str(), this), [&]() -> CDispatchObject* {
        CDispatchObject* proxy = nullptr;
        WithScene([&](CSceneGraph& scene) {
            CTransformEventMgr* manager = HolderManagerOf(scene);
            proxy = manager ? CreateTransitionProxy(*this, manager->GetSpecialEvent(kind)) : nullptr;
        });
        return proxy;
    });
}

CDispatchObject* CSceneProxy::GetRulesManager()
{
    return RunMember(this, "CSceneProxy::GetRulesManager", EntryLine("CSceneProxy::GetRulesManager", this),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         WithScene([&](CSceneGraph& scene) {
                             // The scene's own rule set, reached while the scene lives.
                             if (auto* rules = dynamic_cast<CTransitionRulesMgr*>(&scene.GetTransitionRules()))
                                 proxy = new CTransitionRulesMgrProxy(*rules, scene.GetLivenessToken());
                         });
                         return proxy;
                     });
}

void AddSceneHolderRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddReadOnly<SceneP>(own, "RulesManager", VT_DISPATCH, [](SceneP& p) { return DispatchValue(p.GetRulesManager()); });
    for (const HolderSlot& slot : kHolderSlots) {
        const int32_t kind = slot.kind;
        AddProperty<SceneP>(
            own, slot.nameMember, VT_BSTR, [kind](SceneP& p) { return Variant::FromString(p.GetHolderName(kind)); },
            [kind](SceneP& p, const Variant& v) { p.SetHolderName(kind, v.String()); });
        AddMethod<SceneP>(own, slot.holderMember, {}, VT_DISPATCH,
                          [kind](SceneP& p, DispatchCall&) { return DispatchValue(p.GetHolder(kind)); });
    }
    rows.AddFrom(own);
}

} // namespace orvia::automation
