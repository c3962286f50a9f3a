// The scene proxy's object creation and import members. Not built yet: each
// answers its empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddSceneCreationRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("InsertObject", K::Method, {VT_I2}, VT_EMPTY);
    rows.AddNeutral("ImportFile", K::Method, {VT_I2, VT_BSTR}, VT_EMPTY);
    rows.AddNeutral("CustomPrimitive", K::Method, {VT_BSTR}, VT_BSTR);
    rows.AddNeutral("ProxyBasedPrimitive", K::Method, {VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_EMPTY);
    rows.AddNeutral("AddFlipbook", K::Method, {VT_BSTR, VT_BSTR, VT_BSTR}, VT_BOOL);
    rows.AddNeutral("AddClip", K::Method, {VT_BSTR, VT_BSTR}, VT_BOOL);
}

} // namespace orvia::automation
