// The scene proxy's identity and document members: message number, events,
// frame buffer, index, names, file, persistence and priorities, focus, GUID
// and parameters. Built: EventCount. The others are not built
// yet: each answers its empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransformEvents.h"

namespace orvia::automation {

namespace {

// The number of the scene's transform events; "Invalid Scene" once the scene is gone.
int32_t SceneEventCount(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::GetEventCount", EntryLine("CSceneProxy::GetEventCount", &proxy), [&] {
        int32_t count = 0;
        proxy.ReachScene([&](CSceneGraph& scene) { count = static_cast<int32_t>(scene.GetTransformEvents().GetEventNames().size()); });
        return count;
    });
}

} // namespace

void AddSceneIdentityRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("Message", K::PropertyGet, {}, VT_I4);
    rows.AddNeutral("FrameBuffer", K::PropertyGet, {}, VT_DISPATCH);
    rows.AddNeutral("Index", K::PropertyGet, {}, VT_I4);
    rows.AddNeutral("Name", K::Property, {}, VT_BSTR);
    rows.AddNeutral("Filename", K::PropertyGet, {}, VT_VARIANT);
    rows.AddNeutral("Description", K::Property, {}, VT_BSTR);
    rows.AddNeutral("SceneID", K::PropertyGet, {}, VT_BSTR);
    rows.AddNeutral("Persistent", K::Property, {}, VT_BOOL);
    rows.AddNeutral("Priority", K::Property, {}, VT_I4);
    rows.AddNeutral("SwapPriority", K::Method, {VT_BSTR, VT_BSTR}, VT_BOOL);
    rows.AddNeutral("HasFocus", K::PropertyGet, {}, VT_BOOL);
    rows.AddNeutral("MessageGUID", K::Property, {}, VT_BSTR);
    rows.AddNeutral("SwapUpdatePriority", K::Property, {}, VT_BOOL);
    rows.AddNeutral("GetParameterList", K::Method, {}, VT_DISPATCH);
    rows.AddNeutral("Parameters", K::PropertyGet, {}, VT_DISPATCH);
    CDispatchMap own;
    AddReadOnly<CSceneProxy>(own, "EventCount", VT_I4, [](CSceneProxy& p) { return Variant::FromI4(SceneEventCount(p)); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
