// Whether a rule is consulted for a trigger, and whether it holds.

#include "transitions/rules/TransitionRule.h"

#include "platform/log/Logger.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionCondition.h"
#include "transitions/ports/RulesHost.h"

namespace {

orvia::INetworkTransitionThread* RuleNetworkThread()
{
    const orvia::IRulesHost* host = orvia::Service<orvia::IRulesHost>();
    return host ? host->GetNetworkThread() : nullptr;
}

} // namespace

bool CTransitionRule::Matches(int32_t triggerMask) const
{
    if (!m_enabled) {
        return false;
    }
    if (triggerMask & orvia::conditions::kTriggerTesting) {
        return true;
    }
    // A read only decides roles: a rule without If or Else has nothing to say.
    if ((triggerMask & orvia::conditions::kTriggerRead) && !m_hasIf && !m_hasElse) {
        return false;
    }
    const struct
    {
        int32_t bit;
        bool on;
    } flags[] = {{orvia::conditions::kTriggerUpdate, m_onUpdate},
                 {orvia::conditions::kTriggerEvent, m_onEvent},
                 {orvia::conditions::kTriggerRead, m_onRead},
                 {orvia::conditions::kTriggerPlay, m_onPlay},
                 {orvia::conditions::kTriggerNetwork, m_onNetwork}};
    for (const auto& flag : flags) {
        if ((triggerMask & flag.bit) && !flag.on) {
            return false;
        }
    }
    return true;
}

bool CTransitionRule::Evaluate(CSceneGraph* internal, CSceneGraph* external, int32_t triggerMask)
{
    if (!Matches(triggerMask)) {
        return false;
    }
    orvia::conditions::Trace("Evaluating Rule. %s", m_name.c_str());
    if (m_onNetwork && (triggerMask & (orvia::conditions::kTriggerNetwork | orvia::conditions::kTriggerTesting)) == 0) {
        if (orvia::INetworkTransitionThread* network = RuleNetworkThread()) {
            // The peers' answers activate the responses later.
            if (m_networkSimple) {
                network->QueueRuleQuery(internal, m_owner, *this, triggerMask);
            } else if (m_networkComplex) {
                network->QueueComplexQuery(internal, m_owner, *this, triggerMask);
            }
            return false;
        }
        CLogger::Instance().Log(7, "Network Transitions", "Network Transition thread not available");
    }
    bool evaluated = false;
    for (auto& [position, condition] : m_conditions) {
        evaluated = true;
        if (!condition->Evaluate(internal, external, triggerMask)) {
            return false;
        }
    }
    // A rule without conditions never holds.
    return evaluated;
}
