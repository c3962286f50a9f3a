#include "automation/transitionproxies/RulesReaction.h"

#include "transitions/rules/TransitionRulesMgr.h"

namespace orvia::automation {

CRulesReaction::CRulesReaction(CTransitionRulesMgr& rules, std::shared_ptr<LivenessToken> alive)
    : m_rules(&rules), m_alive(std::move(alive))
{
}

CRulesReaction::CRulesReaction(std::unique_ptr<CTransitionRulesMgr> owned)
    : m_owned(std::move(owned)), m_rules(m_owned.get()), m_alive(LivenessToken::Make())
{
}

CRulesReaction::~CRulesReaction()
{
    // An owned copy goes with the reaction: its proxies find nothing after.
    if (m_owned)
        m_alive->Detach();
}

std::unique_ptr<IReaction> CRulesReaction::Clone() const
{
    std::unique_ptr<IReaction> copy;
    m_alive->Access([&] { copy = std::make_unique<CRulesReaction>(std::make_unique<CTransitionRulesMgr>(*m_rules)); });
    return copy;
}

} // namespace orvia::automation
