// The scene proxy's static object members. Not built yet: each answers its
// empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddSceneStaticRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("StaticObjectCount", K::PropertyGet, {}, VT_I4);
    rows.AddNeutral("AddStaticObject", K::Method, {VT_BSTR}, VT_I4);
    rows.AddNeutral("EditStaticObject", K::Method, {VT_I4, VT_I4}, VT_EMPTY);
    rows.AddNeutral("DeleteStaticObject", K::Method, {VT_I4}, VT_I4);
    rows.AddNeutral("StaticObject", K::Method, {VT_I4, VT_BOOL}, VT_DISPATCH);
}

} // namespace orvia::automation
