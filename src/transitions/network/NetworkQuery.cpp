#include "transitions/network/NetworkQuery.h"

#include "transitions/TransitionCondition.h"
#include "transitions/rules/TransitionRule.h"

namespace orvia::transitions {

bool IsNetworkQueryType(uint32_t type)
{
    return type == kRuleQuery || type == kTransitionQueryActivate || type == kTransitionQueryAssignRole
        || type == kComplexQuery;
}

bool IsNetworkAnswerType(uint32_t type)
{
    return type == kEvaluationResponse || type == kNoSceneToEvaluateResponse || type == kComplexEvaluationResponse;
}

NetworkQuery::NetworkQuery() = default;

QByteArray NetworkQuery::TargetHost() const
{
    if (rule) {
        return QByteArray::fromStdString(rule->GetHostName());
    }
    if (condition) {
        return QByteArray::fromStdString(condition->GetHostName());
    }
    return host;
}

} // namespace orvia::transitions
