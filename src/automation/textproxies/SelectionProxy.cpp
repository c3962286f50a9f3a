#include "automation/textproxies/SelectionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

using SelectionP = CSelectionProxy;

CDispatchMap MakeSelectionMap()
{
    CDispatchMap map;
    AddProperty<SelectionP>(
        map, "Min", VT_I4, [](SelectionP& p) { return Variant::FromI4(p.GetMin()); },
        [](SelectionP& p, const Variant& v) { p.SetMin(static_cast<int32_t>(v.Int64())); });
    AddProperty<SelectionP>(
        map, "Max", VT_I4, [](SelectionP& p) { return Variant::FromI4(p.GetMax()); },
        [](SelectionP& p, const Variant& v) { p.SetMax(static_cast<int32_t>(v.Int64())); });
    return map;
}

} // namespace

const CDispatchMap& CSelectionProxy::Map()
{
    static const CDispatchMap map = MakeSelectionMap();
    return map;
}

int32_t CSelectionProxy::GetMin()
{
    return RunMember(this, "CSelectionProxy::GetMin", EntryLine("CSelectionProxy::GetMin", this), [this] { return m_min; });
}

void CSelectionProxy::SetMin(int32_t min)
{
    RunMember(this, "CSelectionProxy::SetMin", EntryLine("CSelectionProxy::SetMin", this), [&] { m_min = min; });
}

int32_t CSelectionProxy::GetMax()
{
    return RunMember(this, "CSelectionProxy::GetMax", EntryLine("CSelectionProxy::GetMax", this), [this] { return m_max; });
}

void CSelectionProxy::SetMax(int32_t max)
{
    RunMember(this, "CSelectionProxy::SetMax", EntryLine("CSelectionProxy::SetMax", this), [&] { m_max = max; });
}

} // namespace orvia::automation
