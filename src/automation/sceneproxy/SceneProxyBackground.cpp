// The scene proxy's background and canvas members. Not built yet: each
// answers its empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddSceneBackgroundRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("Background", K::PropertyGet, {}, VT_DISPATCH);
    rows.AddNeutral("BackgroundVisible", K::Property, {}, VT_BOOL);
    rows.AddNeutral("HasBackground", K::PropertyGet, {}, VT_BOOL);
    rows.AddNeutral("RestoreCanvas", K::Method, {}, VT_EMPTY);
    rows.AddNeutral("SetBackgroundRGBA", K::Method, {VT_I4, VT_I4, VT_BSTR, VT_VARIANT, VT_VARIANT}, VT_EMPTY);
    rows.AddNeutral("ToCanvas", K::Method, {}, VT_EMPTY);
}

} // namespace orvia::automation
