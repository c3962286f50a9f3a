// The scene proxy's frame capture members. Not built yet: each answers its
// empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddSceneCaptureRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("StartCapture", K::Method, {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4}, VT_BOOL);
    rows.AddNeutral("GetCapture", K::Method, {VT_I4, VT_I4, VT_I4}, VT_VARIANT);
    rows.AddNeutral("EndCapture", K::Method, {}, VT_BOOL);
    rows.AddNeutral("CaptureOptions", K::Property, {}, VT_VARIANT);
}

} // namespace orvia::automation
