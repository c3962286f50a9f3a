#pragma once

// CRulesReaction: a conditional-transition rule set as a reaction of the
// rules-manager kind (0), the form the rule-set object wraps. Two forms:
//   - shown: a rule set the reaction does not own (a scene's), reached while
//     the token it was given (its owner's) lives;
//   - owned: a detached copy (CopyReaction's), with a token of its own that
//     goes with the reaction.
// Clone gives an owned copy of the rule set: its owning scene, default
// triggers and a copy of every rule.

#include "automation/ports/HotSpots.h"

#include <memory>

namespace orvia::automation {

class CRulesReaction final : public IRulesReaction
{
public:
    CRulesReaction(CTransitionRulesMgr& rules, std::shared_ptr<LivenessToken> alive);
    explicit CRulesReaction(std::unique_ptr<CTransitionRulesMgr> owned);
    ~CRulesReaction() override;

    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive; }
    int32_t Kind() const override { return kRulesManager; }
    std::unique_ptr<IReaction> Clone() const override;
    CTransitionRulesMgr* GetRules() const override { return m_rules; }

private:
    std::unique_ptr<CTransitionRulesMgr> m_owned;
    CTransitionRulesMgr* m_rules;
    std::shared_ptr<LivenessToken> m_alive;
};

} // namespace orvia::automation
