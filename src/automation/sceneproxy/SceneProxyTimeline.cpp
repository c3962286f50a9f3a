// The scene proxy's pause, loop and timeline copy members. Not built yet:
// each answers its empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/MemberRows.h"

namespace orvia::automation {

void AddSceneTimelineRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("AddPause", K::Method, {VT_I4, VT_I2, VT_VARIANT}, VT_BOOL);
    rows.AddNeutral("AddLoop", K::Method, {VT_I4, VT_I4, VT_I4}, VT_BOOL);
    rows.AddNeutral("CopyTimeline", K::Method, {VT_VARIANT, VT_VARIANT}, VT_BOOL);
    rows.AddNeutral("PasteTimeline", K::Method, {VT_I4, VT_I4}, VT_BOOL);
}

} // namespace orvia::automation
