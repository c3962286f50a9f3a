// The scene proxy's grouping, erasing and canvas command members. Not built
// yet: each answers its empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddSceneCommandRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("Erase", K::Method, {VT_I2}, VT_EMPTY);
    rows.AddNeutral("Refresh", K::Method, {}, VT_EMPTY);
    rows.AddNeutral("UpdateDBLinkFields", K::Method, {}, VT_EMPTY);
    rows.AddNeutral("ExportHTML", K::Method, {VT_DISPATCH}, VT_EMPTY);
    rows.AddNeutral("Group", K::Method, {VT_BSTR}, VT_EMPTY);
    rows.AddNeutral("Copy", K::Method, {}, VT_EMPTY);
    rows.AddNeutral("Paste", K::Method, {}, VT_EMPTY);
    rows.AddNeutral("Ungroup", K::Method, {VT_VARIANT, VT_BOOL}, VT_EMPTY);
    rows.AddNeutral("GroupByNames", K::Method, {VT_BSTR, VT_VARIANT}, VT_I4);
}

} // namespace orvia::automation
