// The node proxy's service members: content updates, property sets, hot
// spots, auto follow and auto hide. Not built yet: each answers its empty
// result.

#include "automation/nodeproxy/NodeProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddNodeServicesRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("Properties", K::Method, {VT_BSTR}, VT_DISPATCH);
    rows.AddNeutral("Update", K::Method, {VT_I4, VT_I4, VT_I4, VT_BSTR}, VT_ERROR);
    rows.AddNeutral("GetHotSpotMgr", K::Method, {VT_BSTR}, VT_DISPATCH);
    rows.AddNeutral("GetAutoFollowSettings", K::Method, {}, VT_DISPATCH);
    rows.AddNeutral("AutoHide", K::Property, {}, VT_VARIANT);
}

} // namespace orvia::automation
