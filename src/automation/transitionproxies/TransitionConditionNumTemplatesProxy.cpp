#include "automation/transitionproxies/TransitionConditionNumTemplatesProxy.h"

#include "automation/transitionproxies/ConditionMemberRows.h"
#include "transitions/TransitionConditionNumTemplates.h"

namespace orvia::automation {

namespace {

using CountP = CTransitionConditionNumTemplatesProxy;
using CountC = CTransitionConditionNumTemplates;

constexpr int32_t kCountCompareLast = 4;

CDispatchMap MakeNumTemplatesConditionMap()
{
    CDispatchMap map;
    ConditionMemberRows<CountP, CountC> rows(map, "CTransitionConditionNumTemplatesProxy");
    rows.Long("CompareFunctionType", "GetComparer", "SetComparer", "iComparer", &CountC::GetCompareFunctionType,
              &CountC::SetCompareFunctionType, 0, kCountCompareLast);
    rows.Text("MatchTo", "GetMatchTo", "SetMatchTo", "cszMatchTo", &CountC::GetMatchTo, &CountC::SetMatchTo);
    rows.Long("InternalCount", "GetInternalCount", "SetInternalCount", "iNum", &CountC::GetInternalCount,
              &CountC::SetInternalCount, kConditionAnyLow, kConditionAnyHigh);
    rows.Long("ExternalCount", "GetExternalCount", "SetExternalCount", "iNum", &CountC::GetExternalCount,
              &CountC::SetExternalCount, kConditionAnyLow, kConditionAnyHigh);
    return map;
}

} // namespace

const CDispatchMap& CTransitionConditionNumTemplatesProxy::Map()
{
    static const CDispatchMap map = MakeNumTemplatesConditionMap();
    return map;
}

} // namespace orvia::automation
