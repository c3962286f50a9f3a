// The scene proxy's canvas, timing and render settings. Built: the
// full-screen 2D text switch. The others are not built yet: each answers
// its empty result.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "scene/graph/SceneGraph.h"

namespace orvia::automation {

void CSceneProxy::FullScreen2DText(bool fullScreen)
{
    RunMember(this, "CSceneProxy::FullScreen2DText",
              EntryLine("CSceneProxy::FullScreen2DText", this, QString::asprintf(",fullScreen=%u", fullScreen ? 1u : 0u)),
              [&] { WithScene([&](CSceneGraph& scene) { scene.SetFullScreen2DText(fullScreen); }); });
}

void AddSceneCanvasRows(CMemberRows& rows)
{
    using K = DispatchMemberKind;
    rows.AddNeutral("Resolution", K::PropertyGet, {}, VT_DISPATCH);
    rows.AddNeutral("EnableGuides", K::Property, {}, VT_BOOL);
    rows.AddNeutral("SafeTitle", K::Property, {}, VT_BOOL);
    rows.AddNeutral("TwoDFrames", K::Property, {}, VT_BOOL);
    rows.AddNeutral("CurrentFrame", K::PropertyGet, {}, VT_I4);
    rows.AddNeutral("AnimationLength", K::Property, {}, VT_I4);
    rows.AddNeutral("NativeResolution", K::PropertyGet, {}, VT_DISPATCH);
    rows.AddNeutral("IsAnimation", K::PropertyGet, {}, VT_BOOL);
    rows.AddNeutral("SuppressUpdates", K::PropertyPut, {}, VT_BOOL);
    rows.AddNeutral("UseQuaternions", K::Property, {}, VT_BOOL);
    rows.AddNeutral("Convergence", K::Property, {}, VT_R4);
    rows.AddNeutral("InterocularDistance", K::Property, {}, VT_R4);
    rows.AddNeutral("MaskingMode", K::Property, {}, VT_I4);
    rows.AddNeutral("DeferUpdates", K::Property, {}, VT_BOOL);
    rows.AddNeutral("ApplyAutoFollow", K::Method, {VT_VARIANT}, VT_BOOL);
    DispatchMember fullScreen;
    fullScreen.name = QStringLiteral("FullScreen2DText");
    fullScreen.kind = DispatchMemberKind::PropertyPut;
    fullScreen.result = VT_BOOL;
    fullScreen.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        static_cast<CSceneProxy&>(self).FullScreen2DText(value.Int64() != 0);
    };
    rows.Add(std::move(fullScreen));
}

} // namespace orvia::automation
