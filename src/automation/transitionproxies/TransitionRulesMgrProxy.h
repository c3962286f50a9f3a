#pragma once

// CTransitionRulesMgrProxy: the automation object of a conditional-
// transition rule set (reaction kind 0): a scene's (the scene proxy's
// RulesManager), a hot spot's reaction, or the detached copy CopyReaction
// makes (owned, freed with the proxy unless a hot spot took it).
//
// Scripts add, copy, reorder, remove and test rules, hand out rule objects
// (CTransitionRuleProxy) and run an evaluation for a trigger. A rule is
// named by a selector: a text selects the first rule of that name (case
// ignored; an empty text selects none), any other value converts to a
// 0-based position (a value that does not convert fails the member).
//
// Members, in map order: AddEmptyRule, AddRule, GetRule, SwapRuleUp,
// SwapRuleDown, RemoveRule, TestRule, Evaluate, then the reaction's
// CopyReaction and Type. The five editing members tell the rules pane.
// Members run on the thread that serves automation; the rule set's own
// lock guards its list.

#include "automation/appproxies/ReactionProxy.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class CTransitionRule;
class CTransitionRulesMgr;

namespace orvia {
class Variant;
}

namespace orvia::automation {

class IRulesReaction;

class CTransitionRulesMgrProxy : public CReactionProxy
{
public:
    CTransitionRulesMgrProxy() = default;
    // A hot spot's rule set (not owned).
    explicit CTransitionRulesMgrProxy(IRulesReaction* reaction);
    // A detached copy the proxy owns.
    explicit CTransitionRulesMgrProxy(std::unique_ptr<IRulesReaction> owned);
    // A scene's rule set, reached while the scene (its token) lives.
    CTransitionRulesMgrProxy(CTransitionRulesMgr& rules, std::shared_ptr<LivenessToken> alive);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CTransitionRulesMgrProxy"; }

    int32_t AddEmptyRule(int32_t position);
    int32_t AddRule(CDispatchObject* rule, const Variant& selector, bool overwrite);
    CDispatchObject* GetRule(const Variant& selector);
    int32_t SwapRuleUp(int32_t position);
    int32_t SwapRuleDown(int32_t position);
    int32_t RemoveRule(const Variant& selector);
    bool TestRule(const Variant& selector);
    bool Evaluate(int32_t event);

    // The trigger bit of an Evaluate event: 1 read, 3 update, 4 play,
    // 5 network, every other value the event trigger.
    static int32_t TriggerOfEvent(int32_t event);

protected:
    ~CTransitionRulesMgrProxy() override = default;

private:
    // Runs body(rules) while the rule set lives; false otherwise.
    template <class Body>
    bool ReachRules(Body&& body) const;
};

// A rule selector resolved: a name (case ignored) or a position; none when
// the value converts to neither.
struct RuleSelector
{
    std::optional<QString> name;
    int32_t position = -1;

    static std::optional<RuleSelector> From(const Variant& value);
    // The position it names in the rule set (-1: none).
    int32_t PositionIn(const CTransitionRulesMgr& rules) const;
    // The rule it names (null: none).
    CTransitionRule* RuleIn(const CTransitionRulesMgr& rules) const;
    // Removes the rule it names: its position, lowered to the new last one
    // (-1: none removed).
    int32_t RemoveFrom(CTransitionRulesMgr& rules) const;
};

} // namespace orvia::automation
