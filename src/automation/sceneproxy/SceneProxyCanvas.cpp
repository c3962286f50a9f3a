// The scene proxy's canvas, timing and render settings: the scene's raster
// and its output's, its length and current frame, whether it animates, the
// canvas view's 2D text frames, the stereo camera, quaternions, the masking
// mode, the update hold and auto-follow.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/OnAirRedraw.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/ResolutionProxy.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/CanvasCommandTarget.h"
#include "gl/CS.h"
#include "mainframe/MainFrame.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "views/MfcglView.h"

#include <cmath>

namespace orvia::automation {

namespace {

// The neutral stereo values of a scene without a stereo camera.
constexpr float kCanvasNoConvergence = 30.0f;
constexpr float kCanvasNoInterocular = 0.02f;
// The document's hints: stereo settings, scene properties.
constexpr uint32_t kCanvasStereoHint = 7;
constexpr uint32_t kCanvasPropertiesHint = 1615;
// AnimationLength re-times the scene: starts and keys scale, the views follow.
constexpr uint32_t kCanvasLengthFlags = CSceneGraph::kLengthMoveStarts | CSceneGraph::kLengthRefreshViews;
constexpr int kCanvasCaughtLogLevel = 7;

CCameraPrimitive* CanvasStereoCamera(const CSceneGraph& scene)
{
    return dynamic_cast<CCameraPrimitive*>(scene.GetCamera());
}

// The hint to the scene's document while it shows this scene.
void CanvasNotifyCurrent(CSceneGraph& scene, uint32_t hint)
{
    ISceneDocument* document = scene.GetDocument();
    if (document && document->GetCurrentScene() == &scene)
        document->UpdateAllViews(hint, nullptr);
    // The camera, stereo and properties reach air as well.
    RedrawSceneOnAir(&scene);
}

IActiveCanvasView* CanvasActiveView()
{
    CActiveCanvasProxyList* canvases = ActiveCanvasProxies();
    return canvases ? canvases->View() : nullptr;
}

bool CanvasDetailedLogging()
{
    return CLogger::Instance().IsEnabled();
}

// The safe-title mode is the main frame's (new text windows keep inside
// the safe-title area while it is on); it needs no scene, so these take no
// scene lock. A set redraws the canvas, as Refresh does.
bool SceneGetSafeTitle(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::GetSafeTitle", EntryLine("CSceneProxy::GetSafeTitle", &proxy), [] {
        const CMainFrame* frame = Service<CMainFrame>();
        return frame && frame->IsSafeTitleEnabled();
    });
}

void SceneSetSafeTitle(CSceneProxy& proxy, bool mode)
{
    RunMember(&proxy, "CSceneProxy::SetSafeTitle",
              EntryLine("CSceneProxy::SetSafeTitle", &proxy, QString::asprintf(",mode=%u", mode ? 1u : 0u)), [&] {
                  CMainFrame* frame = Service<CMainFrame>();
                  if (!frame)
                      return;
                  frame->SetSafeTitleEnabled(mode);
                  if (auto* view = dynamic_cast<CMfcglView*>(proxy.GetView()))
                      view->DrawNow();
              });
}

// The canvas view's guides (its frame, safe-title area, grid and selection
// frames); TRUE without a view. The lock is held only to find the view.
bool SceneGetEnableGuides(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::GetEnableGuides", EntryLine("CSceneProxy::GetEnableGuides", &proxy), [&] {
        const auto* view = dynamic_cast<CMfcglView*>(proxy.GetView());
        return !view || view->GetGuidesShown();
    });
}

void SceneSetEnableGuides(CSceneProxy& proxy, bool enable)
{
    RunMember(&proxy, "CSceneProxy::SetEnableGuides",
              EntryLine("CSceneProxy::SetEnableGuides", &proxy, QString::asprintf(",enable=%u", enable ? 1u : 0u)), [&] {
                  auto* view = dynamic_cast<CMfcglView*>(proxy.GetView());
                  if (!view)
                      return;
                  view->SetGuidesShown(enable);
                  if (UiThread::IsUiThread())
                      view->DrawNow();
              });
}

} // namespace

CDispatchObject* CSceneProxy::GetResolution()
{
    return RunMember(this, "CSceneProxy::GetResolution", EntryLine("CSceneProxy::GetResolution", this), [&] {
        // The canvas defaults, replaced by the scene's own standard while it
        // has scene elements (it plays as a message item).
        CS standard = CPrimitive::GetDefaultOutputRect();
        WithScene([&](CSceneGraph& scene) {
            auto* item = dynamic_cast<CPlayItem*>(scene.GetPlayEntry());
            if (scene.HasSceneElements() && item)
                item->GetItemStandard(&standard);
        });
        const double aspect = standard.GetPixelAspect();
        if (CanvasDetailedLogging())
            CLogger::Instance().Log(1, "Plugin", "Scene.Resolution for %p: (%d,%d), Aspect ratio: %lf",
                                    static_cast<void*>(this), standard.width, standard.height, aspect);
        return static_cast<CDispatchObject*>(new CResolutionProxy(standard.width, standard.height,
                                                                  static_cast<double>(standard.frameRate), aspect));
    });
}

CDispatchObject* CSceneProxy::GetNativeResolution()
{
    return RunMember(this, "CSceneProxy::GetNativeResolution", EntryLine("CSceneProxy::GetNativeResolution", this), [&] {
        CFrameBuffer* buffer = nullptr;
        WithScene([&](CSceneGraph& scene) { buffer = FrameBufferOf(scene); });
        if (!buffer)
            return static_cast<CDispatchObject*>(nullptr);
        CS standard;
        buffer->GetResolution(&standard);
        return static_cast<CDispatchObject*>(new CResolutionProxy(standard));
    });
}

bool CSceneProxy::GetTwoDFrames()
{
    return RunMember(this, "CSceneProxy::GetTwoDFrames", EntryLine("CSceneProxy::GetTwoDFrames", this),
                     [] { return CMfcglView::AreTextFramesShown(); });
}

void CSceneProxy::SetTwoDFrames(bool on)
{
    RunMember(this, "CSceneProxy::SetTwoDFrames",
              EntryLine("CSceneProxy::SetTwoDFrames", this, QString::asprintf(",on=%u", on ? 1u : 0u)), [&] {
                  if (on == CMfcglView::AreTextFramesShown())
                      return;
                  // The view's own command toggles the frames, its button and
                  // the macro line: the scene's document's view, or, for a
                  // scene that carries no document, the active canvas view.
                  if (auto* view = dynamic_cast<CMfcglView*>(GetView())) {
                      if (ICanvasCommandTarget* commands = view->CanvasCommands())
                          commands->HandleCommand(cmd::ID_TOGGLE_WINDOW_FRAMES);
                      view->DrawNow();
                  } else if (IActiveCanvasView* canvas = CanvasActiveView()) {
                      canvas->SendCommand(cmd::ID_TOGGLE_WINDOW_FRAMES);
                      canvas->DrawNow();
                  }
              });
}

int32_t CSceneProxy::GetCurrentFrame()
{
    return RunMember(this, "CSceneProxy::GetCurrentFrame", EntryLine("CSceneProxy::GetCurrentFrame", this), [&] {
        int32_t frame = 0;
        WithScene([&](CSceneGraph& scene) {
            if (CFrameBuffer* buffer = FrameBufferOf(scene))
                frame = buffer->GetCurrentFrame();
        });
        return frame;
    });
}

int32_t CSceneProxy::GetAnimationLength()
{
    return RunMember(this, "CSceneProxy::GetAnimationLength", EntryLine("CSceneProxy::GetAnimationLength", this), [&] {
        int32_t length = 0;
        try {
            // Frames 0 to the last end frame.
            WithScene([&](CSceneGraph& scene) { length = scene.GetMaxEndFrame() + 1; });
        } catch (...) {
            if (CanvasDetailedLogging())
                CLogger::Instance().Log(kCanvasCaughtLogLevel, "Plugin",
                                        "Caught exception in AnimationLength() in CSceneInterface");
        }
        return length;
    });
}

void CSceneProxy::SetAnimationLength(int32_t length)
{
    RunMember(this, "CSceneProxy::SetAnimationLength",
              EntryLine("CSceneProxy::SetAnimationLength", this, QString::asprintf(",lAnimLen=%d", length)), [&] {
                  WithScene([&](CSceneGraph& scene) { scene.FollowTransform(static_cast<float>(length), kCanvasLengthFlags); });
              });
}

bool CSceneProxy::IsAnimation()
{
    return RunMember(this, "CSceneProxy::IsAnimation", EntryLine("CSceneProxy::IsAnimation", this), [&] {
        bool animation = false;
        // An editing system reads the kept answer; everyone else has it measured again.
        const IRootObjectHost* host = Service<IRootObjectHost>();
        const bool recompute = !(host && host->IsEditingSystemMode());
        WithScene([&](CSceneGraph& scene) { animation = !scene.IsStatic(recompute); });
        return animation;
    });
}

void CSceneProxy::SetSuppressUpdates(bool suppress)
{
    RunMember(this, "CSceneProxy::SetSuppressSGUpdates",
              EntryLine("CSceneProxy::SetSuppressSGUpdates", this, QString::asprintf(",bNewValue=%u", suppress ? 1u : 0u)),
              [&] {
                  WithScene([&](CSceneGraph& scene) {
                      auto* document = dynamic_cast<CTimelineDoc*>(scene.GetDocument());
                      if (document && document->GetCurrentScene() == &scene)
                          document->SuspendUpdates(suppress, false);
                  });
              });
}

bool CSceneProxy::GetUseQuaternions()
{
    return RunMember(this, "CSceneProxy::GetUseQuaternions", EntryLine("CSceneProxy::GetUseQuaternions", this), [&] {
        bool use = false;
        WithScene([&](CSceneGraph& scene) { use = scene.UsesQuaternions(); });
        return use;
    });
}

void CSceneProxy::SetUseQuaternions(bool enable)
{
    RunMember(this, "CSceneProxy::SetUseQuaternions",
              EntryLine("CSceneProxy::SetUseQuaternions", this,
                        QStringLiteral(",bEnable=\"%1\"").arg(enable ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))),
              [&] { WithScene([&](CSceneGraph& scene) { scene.SetUseQuaternions(enable); }); });
}

float CSceneProxy::GetConvergence()
{
    return RunMember(this, "CSceneProxy::GetConvergence", EntryLine("CSceneProxy::GetConvergence", this), [&] {
        float convergence = kCanvasNoConvergence;
        WithScene([&](CSceneGraph& scene) {
            if (const CCameraPrimitive* camera = CanvasStereoCamera(scene))
                convergence = static_cast<float>(camera->GetConvergence());
        });
        return convergence;
    });
}

void CSceneProxy::SetConvergence(float convergence)
{
    RunMember(this, "CSceneProxy::SetConvergence",
              EntryLine("CSceneProxy::SetConvergence", this, QString::asprintf(",f=\"%f\"", static_cast<double>(convergence))),
              [&] {
                  WithScene([&](CSceneGraph& scene) {
                      if (CCameraPrimitive* camera = CanvasStereoCamera(scene)) {
                          // The camera adds its eye offset to what it stores.
                          camera->SetConvergence(convergence);
                          CanvasNotifyCurrent(scene, kCanvasStereoHint);
                      }
                  });
              });
}

float CSceneProxy::GetInterocularDistance()
{
    return RunMember(this, "CSceneProxy::GetInterocularDistance", EntryLine("CSceneProxy::GetInterocularDistance", this),
                     [&] {
                         float distance = kCanvasNoInterocular;
                         WithScene([&](CSceneGraph& scene) {
                             if (const CCameraPrimitive* camera = CanvasStereoCamera(scene))
                                 distance = static_cast<float>(camera->GetInterocularDistance());
                         });
                         return distance;
                     });
}

void CSceneProxy::SetInterocularDistance(float distance)
{
    RunMember(this, "CSceneProxy::SetInterocularDistance",
              EntryLine("CSceneProxy::SetInterocularDistance", this,
                        QString::asprintf(",f=\"%f\"", static_cast<double>(distance))),
              [&] {
                  WithScene([&](CSceneGraph& scene) {
                      if (CCameraPrimitive* camera = CanvasStereoCamera(scene)) {
                          camera->SetInterocularDistance(distance);
                          CanvasNotifyCurrent(scene, kCanvasStereoHint);
                      }
                  });
              });
}

int32_t CSceneProxy::GetMaskingMode()
{
    return RunMember(this, "CSceneProxy::GetMaskingMode", QStringLiteral("CSceneProxy::GetMaskingMode"), [&] {
        int32_t mode = 0;
        WithScene([&](CSceneGraph& scene) { mode = scene.GetMaskingMode(); });
        return mode;
    });
}

void CSceneProxy::SetMaskingMode(int32_t mode)
{
    RunMember(this, "CSceneProxy::SetMaskingMode",
              QString::asprintf("CSceneProxy::SetMaskingMode(mode=%u)", static_cast<uint32_t>(mode)), [&] {
                  CSceneGraph* changed = nullptr;
                  // Crossing mode 4 drops every object's masks; the mode's
                  // names go into the scene's properties.
                  WithScene([&](CSceneGraph& scene) {
                      scene.ChangeMaskingMode(mode);
                      changed = &scene;
                  });
                  if (changed && UiThread::IsUiThread())
                      WithScene([&](CSceneGraph& scene) { CanvasNotifyCurrent(scene, kCanvasPropertiesHint); });
              });
}

bool CSceneProxy::GetDeferUpdates()
{
    return RunMember(this, "CSceneProxy::GetDeferUpdates", EntryLine("CSceneProxy::GetDeferUpdates", this), [&] {
        bool held = false;
        WithScene([&](CSceneGraph& scene) { held = scene.IsHoldingUpdates(); });
        return held;
    });
}

void CSceneProxy::SetDeferUpdates(bool defer)
{
    RunMember(this, "CSceneProxy::SetDeferUpdates",
              QString::asprintf("CSceneProxy::SetDeferUpdates(this:%p,defer:%d)", static_cast<void*>(this), defer ? 1 : 0),
              [&] {
                  WithScene([&](CSceneGraph& scene) {
                      if (defer)
                          scene.HoldUpdates();
                      else
                          scene.ReleaseUpdates();
                  });
              });
}

bool CSceneProxy::ApplyAutoFollow(const Variant& options)
{
    return RunMember(this, "CSceneProxy::ApplyAutoFollow",
                     QStringLiteral("CSceneProxy::ApplyAutoFollow(this:%1,options:%2)")
                         .arg(QString::asprintf("%p", static_cast<void*>(this)),
                              QString::fromStdString(VariantToLogString(options))),
                     [&] {
                         VARIANT_BOOL flag = VARIANT_FALSE;
                         if (Failed(options.ChangeTypeToBool(&flag)))
                             flag = VARIANT_FALSE;
                         WithScene([&](CSceneGraph& scene) { scene.ApplyAutoFollow(0, nullptr, flag != VARIANT_FALSE); });
                         if (auto* view = dynamic_cast<CMfcglView*>(GetView()))
                             view->DrawNow();
                         return false;
                     });
}

void CSceneProxy::FullScreen2DText(bool fullScreen)
{
    RunMember(this, "CSceneProxy::FullScreen2DText",
              EntryLine("CSceneProxy::FullScreen2DText", this, QString::asprintf(",fullScreen=%u", fullScreen ? 1u : 0u)),
              [&] { WithScene([&](CSceneGraph& scene) { scene.SetFullScreen2DText(fullScreen); }); });
}

void AddSceneCanvasRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    // Script TRUE is -1: BOOL setters read any value but 0 as on.
    const auto on = [](const Variant& v) { return v.Int64() != 0; };
    AddProperty<SceneP>(
        own, "EnableGuides", VT_BOOL, [](SceneP& p) { return Variant::FromBool(SceneGetEnableGuides(p)); },
        [on](SceneP& p, const Variant& v) { SceneSetEnableGuides(p, on(v)); });
    AddProperty<SceneP>(
        own, "SafeTitle", VT_BOOL, [](SceneP& p) { return Variant::FromBool(SceneGetSafeTitle(p)); },
        [on](SceneP& p, const Variant& v) { SceneSetSafeTitle(p, on(v)); });
    AddReadOnly<SceneP>(own, "Resolution", VT_DISPATCH, [](SceneP& p) { return DispatchValue(p.GetResolution()); });
    AddProperty<SceneP>(
        own, "TwoDFrames", VT_BOOL, [](SceneP& p) { return Variant::FromBool(p.GetTwoDFrames()); },
        [on](SceneP& p, const Variant& v) { p.SetTwoDFrames(on(v)); });
    AddReadOnly<SceneP>(own, "CurrentFrame", VT_I4, [](SceneP& p) { return Variant::FromI4(p.GetCurrentFrame()); });
    AddProperty<SceneP>(
        own, "AnimationLength", VT_I4, [](SceneP& p) { return Variant::FromI4(p.GetAnimationLength()); },
        [](SceneP& p, const Variant& v) { p.SetAnimationLength(static_cast<int32_t>(v.Int64())); });
    AddReadOnly<SceneP>(own, "NativeResolution", VT_DISPATCH,
                        [](SceneP& p) { return DispatchValue(p.GetNativeResolution()); });
    AddReadOnly<SceneP>(own, "IsAnimation", VT_BOOL, [](SceneP& p) { return Variant::FromBool(p.IsAnimation()); });
    AddProperty<SceneP>(
        own, "UseQuaternions", VT_BOOL, [](SceneP& p) { return Variant::FromBool(p.GetUseQuaternions()); },
        [on](SceneP& p, const Variant& v) { p.SetUseQuaternions(on(v)); });
    AddProperty<SceneP>(
        own, "Convergence", VT_R4, [](SceneP& p) { return Variant::FromR4(p.GetConvergence()); },
        [](SceneP& p, const Variant& v) { p.SetConvergence(static_cast<float>(v.Real())); });
    AddProperty<SceneP>(
        own, "InterocularDistance", VT_R4, [](SceneP& p) { return Variant::FromR4(p.GetInterocularDistance()); },
        [](SceneP& p, const Variant& v) { p.SetInterocularDistance(static_cast<float>(v.Real())); });
    AddProperty<SceneP>(
        own, "MaskingMode", VT_I4, [](SceneP& p) { return Variant::FromI4(p.GetMaskingMode()); },
        [](SceneP& p, const Variant& v) { p.SetMaskingMode(static_cast<int32_t>(v.Int64())); });
    AddProperty<SceneP>(
        own, "DeferUpdates", VT_BOOL, [](SceneP& p) { return Variant::FromBool(p.GetDeferUpdates()); },
        [on](SceneP& p, const Variant& v) { p.SetDeferUpdates(on(v)); });
    AddMethod<SceneP>(own, "ApplyAutoFollow", {VT_VARIANT}, VT_BOOL,
                      [](SceneP& p, DispatchCall& c) { return Variant::FromBool(p.ApplyAutoFollow(c.Arg(0))); });
    rows.AddFrom(own);
    DispatchMember suppress;
    suppress.name = QStringLiteral("SuppressUpdates");
    suppress.kind = DispatchMemberKind::PropertyPut;
    suppress.result = VT_BOOL;
    suppress.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        static_cast<CSceneProxy&>(self).SetSuppressUpdates(value.Int64() != 0);
    };
    rows.Add(std::move(suppress));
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
