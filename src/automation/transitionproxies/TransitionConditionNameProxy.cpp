#include "automation/transitionproxies/TransitionConditionNameProxy.h"

#include "automation/transitionproxies/ConditionMemberRows.h"
#include "transitions/TransitionConditionName.h"

namespace orvia::automation {

namespace {

using NameP = CTransitionConditionNameProxy;
using NameC = CTransitionConditionName;

constexpr int32_t kNameCompareLast = 4;
constexpr int32_t kNameCheckTypeLast = 4;

CDispatchMap MakeNameConditionMap()
{
    CDispatchMap map;
    ConditionMemberRows<NameP, NameC> rows(map, "CTransitionConditionNameProxy");
    rows.Long("CompareFunctionType", "GetComparer", "SetComparer", "iComparer", &NameC::GetCompareFunctionType,
              &NameC::SetCompareFunctionType, 0, kNameCompareLast);
    rows.Long("CheckType", "GetCheckType", "SetCheckType", "iComparer", &NameC::GetCheckType, &NameC::SetCheckType, 0,
              kNameCheckTypeLast);
    rows.Text("Names", "GetNames", "SetNames", "cszNames", &NameC::GetNames, &NameC::SetNames);
    rows.Bool("CheckScenesInternal", "GetCheckScenesInternal", "SetCheckScenesInternal",
              &NameC::GetCheckScenesInternal, &NameC::SetCheckScenesInternal);
    rows.Bool("CheckScenesExternal", "GetCheckScenesExternal", "SetCheckScenesExternal",
              &NameC::GetCheckScenesExternal, &NameC::SetCheckScenesExternal);
    rows.Bool("MatchNothing", "GetMatchNothing", "SetMatchNothing", &NameC::GetMatchNothing, &NameC::SetMatchNothing);
    rows.Bool("MatchAnything", "GetMatchAnything", "SetMatchAnything", &NameC::GetMatchAnything,
              &NameC::SetMatchAnything);
    return map;
}

} // namespace

const CDispatchMap& CTransitionConditionNameProxy::Map()
{
    static const CDispatchMap map = MakeNameConditionMap();
    return map;
}

} // namespace orvia::automation
