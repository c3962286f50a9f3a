// The scene proxy's node stream and node file members. Not built yet: each
// answers its empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddSceneStreamRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("NodesToStream", K::Method, {}, VT_VARIANT);
    rows.AddNeutral("StreamToNodes", K::Method, {VT_VARIANT}, VT_EMPTY);
    rows.AddNeutral("ExportNodes", K::Method, {VT_BSTR, VT_VARIANT}, VT_BOOL);
    rows.AddNeutral("SaveKeyframeFile", K::Method, {VT_BSTR, VT_VARIANT}, VT_BOOL);
    rows.AddNeutral("ImportNodes", K::Method, {VT_VARIANT}, VT_BOOL);
}

} // namespace orvia::automation
