// The rule-set proxy: its rule list members, the selector, the test of one
// rule without its responses, and the evaluation for a trigger.

#include "automation/transitionproxies/TransitionRulesMgrProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/HotSpots.h"
#include "automation/transitionproxies/RuleTest.h"
#include "automation/transitionproxies/RulesPaneNotice.h"
#include "automation/transitionproxies/RulesReaction.h"
#include "automation/transitionproxies/TransitionRuleProxy.h"
#include "platform/log/Logger.h"
#include "transitions/ConditionText.h"
#include "transitions/rules/TransitionRulesMgr.h"

namespace orvia::automation {

namespace {

using RulesP = CTransitionRulesMgrProxy;

constexpr int32_t kRulesNoPosition = -1;
constexpr int32_t kRulesStepUp = -1;
constexpr int32_t kRulesStepDown = 1;
// Evaluate's events.
constexpr int32_t kEventRead = 1;
constexpr int32_t kEventUpdate = 3;
constexpr int32_t kEventPlay = 4;
constexpr int32_t kEventNetwork = 5;

QString SelectorText(const Variant& selector)
{
    return QString::fromStdString(VariantToLogString(selector));
}

CDispatchMap MakeRulesMgrMap()
{
    CDispatchMap map(&CReactionProxy::Map());
    AddMethod<RulesP>(map, "AddEmptyRule", {VT_I4}, VT_I4,
                      [](RulesP& p, DispatchCall& c) { return Variant::FromI4(p.AddEmptyRule(c.Long(0))); });
    AddMethod<RulesP>(map, "AddRule", {VT_DISPATCH, VT_VARIANT, VT_BOOL}, VT_I4, [](RulesP& p, DispatchCall& c) {
        return Variant::FromI4(p.AddRule(DispatchOf(c.Arg(0)), c.Arg(1), c.Bool(2)));
    });
    AddMethod<RulesP>(map, "GetRule", {VT_VARIANT}, VT_DISPATCH,
                      [](RulesP& p, DispatchCall& c) { return DispatchValue(p.GetRule(c.Arg(0))); });
    AddMethod<RulesP>(map, "SwapRuleUp", {VT_I4}, VT_I4,
                      [](RulesP& p, DispatchCall& c) { return Variant::FromI4(p.SwapRuleUp(c.Long(0))); });
    AddMethod<RulesP>(map, "SwapRuleDown", {VT_I4}, VT_I4,
                      [](RulesP& p, DispatchCall& c) { return Variant::FromI4(p.SwapRuleDown(c.Long(0))); });
    AddMethod<RulesP>(map, "RemoveRule", {VT_VARIANT}, VT_I4,
                      [](RulesP& p, DispatchCall& c) { return Variant::FromI4(p.RemoveRule(c.Arg(0))); });
    AddMethod<RulesP>(map, "TestRule", {VT_VARIANT}, VT_BOOL,
                      [](RulesP& p, DispatchCall& c) { return Variant::FromBool(p.TestRule(c.Arg(0))); });
    AddMethod<RulesP>(map, "Evaluate", {VT_I4}, VT_BOOL,
                      [](RulesP& p, DispatchCall& c) { return Variant::FromBool(p.Evaluate(c.Long(0))); });
    return map;
}

int32_t SwapRuleAt(CTransitionRulesMgr& rules, int32_t position, int32_t step)
{
    return rules.GetRuleAt(position) ? rules.SwapRules(position, step) : kRulesNoPosition;
}

} // namespace

std::optional<RuleSelector> RuleSelector::From(const Variant& value)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)))
        return std::nullopt;
    RuleSelector selector;
    if (plain.Type() == VT_BSTR) {
        selector.name = plain.String();
        return selector;
    }
    if (Failed(plain.ChangeTypeToI4(&selector.position)))
        return std::nullopt;
    return selector;
}

int32_t RuleSelector::PositionIn(const CTransitionRulesMgr& rules) const
{
    if (name)
        return rules.FindRulePositionByName(name->toLocal8Bit().toStdString());
    return rules.GetRuleAt(position) ? position : kRulesNoPosition;
}

CTransitionRule* RuleSelector::RuleIn(const CTransitionRulesMgr& rules) const
{
    return name ? rules.FindRuleByName(name->toLocal8Bit().toStdString()) : rules.GetRuleAt(position);
}

int32_t RuleSelector::RemoveFrom(CTransitionRulesMgr& rules) const
{
    return name ? rules.RemoveRuleByName(name->toLocal8Bit().toStdString(), false) : rules.RemoveRuleAt(position, false);
}

CTransitionRulesMgrProxy::CTransitionRulesMgrProxy(IRulesReaction* reaction) : CReactionProxy(reaction) {}

CTransitionRulesMgrProxy::CTransitionRulesMgrProxy(std::unique_ptr<IRulesReaction> owned)
    : CReactionProxy(std::unique_ptr<IReaction>(std::move(owned)))
{
}

CTransitionRulesMgrProxy::CTransitionRulesMgrProxy(CTransitionRulesMgr& rules, std::shared_ptr<LivenessToken> alive)
    : CReactionProxy(KeptView{std::make_unique<CRulesReaction>(rules, std::move(alive))})
{
}

const CDispatchMap& CTransitionRulesMgrProxy::Map()
{
    static const CDispatchMap map = MakeRulesMgrMap();
    return map;
}

template <class Body>
bool CTransitionRulesMgrProxy::ReachRules(Body&& body) const
{
    bool reached = false;
    ReachReaction([&](IReaction& reaction) {
        auto* rules = dynamic_cast<IRulesReaction*>(&reaction);
        if (rules && rules->GetRules()) {
            body(*rules->GetRules());
            reached = true;
        }
    });
    return reached;
}

int32_t CTransitionRulesMgrProxy::TriggerOfEvent(int32_t event)
{
    switch (event) {
    case kEventRead: return conditions::kTriggerRead;
    case kEventUpdate: return conditions::kTriggerUpdate;
    case kEventPlay: return conditions::kTriggerPlay;
    case kEventNetwork: return conditions::kTriggerNetwork;
    default: return conditions::kTriggerEvent;
    }
}

int32_t CTransitionRulesMgrProxy::AddEmptyRule(int32_t position)
{
    return RunMember(this, "CTransitionRulesMgrProxy::AddEmptyRule",
                     EntryLine("CTransitionRulesMgrProxy::AddEmptyRule", this,
                               QString::asprintf(",iCurrentPosition=%d", position)),
                     [&] {
                         int32_t placed = kRulesNoPosition;
                         ReachRules([&](CTransitionRulesMgr& rules) { placed = rules.AddEmptyRule(position, true); });
                         NotifyRulesPaneOfEdit();
                         return placed;
                     });
}

int32_t CTransitionRulesMgrProxy::AddRule(CDispatchObject* rule, const Variant& selector, bool overwrite)
{
    return RunMember(
        this, "CTransitionRulesMgrProxy::AddRule",
        EntryLine("CTransitionRulesMgrProxy::AddRule", this,
                  QStringLiteral(",pRuleDispatch=%1,ruleSelector=\"%2\",bOverwrite=%3")
                      .arg(QString::asprintf("%p", static_cast<void*>(rule)), SelectorText(selector),
                           overwrite ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))),
        [&] {
            int32_t placed = kRulesNoPosition;
            auto* source = dynamic_cast<CTransitionRuleProxy*>(rule);
            std::unique_ptr<CTransitionRule> copy = source ? source->CopyRule() : nullptr;
            const std::optional<RuleSelector> chosen = RuleSelector::From(selector);
            if (copy && chosen) {
                ReachRules([&](CTransitionRulesMgr& rules) {
                    const std::lock_guard<std::recursive_mutex> guard(rules.RulesLock());
                    int32_t at = chosen->name ? chosen->PositionIn(rules) : chosen->position;
                    if (overwrite) {
                        at = rules.RemoveRuleAt(at, true);
                        if (at < 0)
                            return;
                    }
                    placed = rules.InsertRule(std::move(copy), at, true);
                });
            }
            NotifyRulesPaneOfEdit();
            return placed;
        });
}

CDispatchObject* CTransitionRulesMgrProxy::GetRule(const Variant& selector)
{
    return RunMember(this, "CTransitionRulesMgrProxy::GetRule",
                     EntryLine("CTransitionRulesMgrProxy::GetRule", this,
                               QStringLiteral(",ruleSelector=\"%1\"").arg(SelectorText(selector))),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         const std::optional<RuleSelector> chosen = RuleSelector::From(selector);
                         if (!chosen)
                             return nullptr;
                         ReachRules([&](CTransitionRulesMgr& rules) {
                             if (CTransitionRule* found = chosen->RuleIn(rules))
                                 proxy = new CTransitionRuleProxy(found);
                         });
                         return proxy;
                     });
}

int32_t CTransitionRulesMgrProxy::SwapRuleUp(int32_t position)
{
    return RunMember(this, "CTransitionRulesMgrProxy::SwapRuleUp",
                     EntryLine("CTransitionRulesMgrProxy::SwapRuleUp", this,
                               QString::asprintf(",iCurrentPosition=%d", position)),
                     [&] {
                         int32_t moved = kRulesNoPosition;
                         ReachRules([&](CTransitionRulesMgr& rules) { moved = SwapRuleAt(rules, position, kRulesStepUp); });
                         NotifyRulesPaneOfEdit();
                         return moved;
                     });
}

int32_t CTransitionRulesMgrProxy::SwapRuleDown(int32_t position)
{
    return RunMember(this, "CTransitionRulesMgrProxy::SwapRuleDown",
                     EntryLine("CTransitionRulesMgrProxy::SwapRuleDown", this,
                               QString::asprintf(",iCurrentPosition=%d", position)),
                     [&] {
                         int32_t moved = kRulesNoPosition;
                         ReachRules([&](CTransitionRulesMgr& rules) { moved = SwapRuleAt(rules, position, kRulesStepDown); });
                         NotifyRulesPaneOfEdit();
                         return moved;
                     });
}

int32_t CTransitionRulesMgrProxy::RemoveRule(const Variant& selector)
{
    return RunMember(this, "CTransitionRulesMgrProxy::RemoveRule",
                     EntryLine("CTransitionRulesMgrProxy::RemoveRule", this,
                               QStringLiteral(",ruleSelector=\"%1\"").arg(SelectorText(selector))),
                     [&] {
                         int32_t removed = kRulesNoPosition;
                         const std::optional<RuleSelector> chosen = RuleSelector::From(selector);
                         if (chosen) {
                             ReachRules([&](CTransitionRulesMgr& rules) {
                                 const std::lock_guard<std::recursive_mutex> guard(rules.RulesLock());
                                 removed = chosen->RemoveFrom(rules);
                             });
                         }
                         NotifyRulesPaneOfEdit();
                         return removed;
                     });
}

bool CTransitionRulesMgrProxy::TestRule(const Variant& selector)
{
    return RunMember(this, "CTransitionRulesMgrProxy::TestRule",
                     EntryLine("CTransitionRulesMgrProxy::TestRule", this,
                               QStringLiteral(",ruleSelector=\"%1\"").arg(SelectorText(selector))),
                     [&] {
                         bool held = false;
                         const std::optional<RuleSelector> chosen = RuleSelector::From(selector);
                         if (!chosen)
                             return false;
                         ReachRules([&](CTransitionRulesMgr& rules) {
                             const int32_t position = chosen->name ? chosen->PositionIn(rules) : chosen->position;
                             if (position >= 0)
                                 held = TestRuleOnOutputs(rules, position);
                         });
                         return held;
                     });
}

bool CTransitionRulesMgrProxy::Evaluate(int32_t event)
{
    return RunMember(this, "CTransitionRulesMgrProxy::Evaluate",
                     EntryLine("CTransitionRulesMgrProxy::Evaluate", this, QString::asprintf(",Event=%d", event)), [&] {
                         bool held = false;
                         ReachRules([&](CTransitionRulesMgr& rules) { held = rules.EvaluateRules(TriggerOfEvent(event)); });
                         return held;
                     });
}

} // namespace orvia::automation
