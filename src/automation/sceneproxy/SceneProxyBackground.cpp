// The scene proxy's background and canvas members: the canvas
// background's proxy, whether the scene has a background and whether it
// shows, and a background made from pixels a client sends
// (SetBackgroundRGBA), and RestoreCanvas, which sets the canvas back to the
// standard of the scene's output. ToCanvas (a scene brought back from its
// output for editing) is not built yet: it does nothing.
//
// SetBackgroundRGBA holds the proxy's lock only while it reads the
// document: the pixels are checked and converted on the caller's thread
// without it (CBackgroundPixels), then the canvas view uploads them.

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/OnAirRedraw.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/BackgroundProxy.h"
#include "automation/sceneproxy/BackgroundPixels.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "automation/sceneproxy/SceneProxyRows.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "gl/CS.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "views/MfcglView.h"

#include <chrono>
#include <thread>
#include <vector>

namespace orvia::automation {

namespace {

// ToCanvas: the wait before an emptied output starts again, and the level
// of its failure line.
constexpr int kToCanvasRestartMs = 200;
constexpr int kToCanvasFailureLevel = 15;

constexpr const char* kBackgroundChannel = "KOVA";
constexpr int kBackgroundInfoLevel = 1;
constexpr int kBackgroundDataLevel = 3;
constexpr int kBackgroundFailLevel = 7;
constexpr int32_t kBackgroundVisibleFlags = 1;

QString BackgroundLogText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

CDispatchObject* SceneBackground(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::Background", EntryLine("CSceneProxy::Background", &proxy), [&] {
        CDispatchObject* background = new CBackgroundProxy();
        CLogger::Instance().Log(kBackgroundInfoLevel, kBackgroundChannel,
                                "CSceneProxy::Background(this:%p) returning bkg proxy %p", static_cast<void*>(&proxy),
                                static_cast<void*>(background));
        return background;
    });
}

bool SceneHasBackground(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::HasBackground", EntryLine("CSceneProxy::HasBackground", &proxy), [&] {
        bool has = false;
        proxy.WithScene([&](CSceneGraph& scene) {
            CTimelineDoc* document = SceneCanvasDocument(scene);
            has = document && document->GetBackgroundPrimitive(&scene) != nullptr;
        });
        return has;
    });
}

// The background that shows: the picture, else a solid or ramp background.
CPrimitive* BackgroundShown(CTimelineDoc& document, CSceneGraph& scene)
{
    if (C2DObjectPrimitive* image = document.GetBackgroundImage(&scene))
        return image;
    return dynamic_cast<CBackground*>(document.GetBackgroundPrimitive(&scene));
}

bool SceneBackgroundVisible(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::GetBackgroundVisible", EntryLine("CSceneProxy::GetBackgroundVisible", &proxy),
                     [&] {
                         bool visible = true;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             CTimelineDoc* document = SceneCanvasDocument(scene);
                             if (CPrimitive* shown = document ? BackgroundShown(*document, scene) : nullptr)
                                 visible = shown->IsVisible();
                         });
                         return visible;
                     });
}

void SceneSetBackgroundVisible(CSceneProxy& proxy, int32_t visible)
{
    RunMember(&proxy, "CSceneProxy::SetBackgroundVisible",
              EntryLine("CSceneProxy::SetBackgroundVisible", &proxy,
                        QStringLiteral(",visible=%1").arg(static_cast<uint32_t>(visible))),
              [&] {
                  proxy.WithScene([&](CSceneGraph& scene) {
                      CTimelineDoc* document = SceneCanvasDocument(scene);
                      if (!document)
                          return;
                      // A script's True is -1: any value but 0 shows.
                      const bool shown = visible != 0;
                      std::vector<CPrimitive*> backgrounds;
                      if (C2DObjectPrimitive* image = document->GetBackgroundImage(&scene))
                          backgrounds.push_back(image);
                      if (const std::shared_ptr<C2DObjectPrimitive> temporary = document->GetBackImage())
                          backgrounds.push_back(temporary.get());
                      if (auto* solid = dynamic_cast<CBackground*>(document->GetBackgroundPrimitive(&scene)))
                          backgrounds.push_back(solid);
                      for (CPrimitive* background : backgrounds)
                          background->SetVisible(shown, kBackgroundVisibleFlags);
                      if (!backgrounds.empty()) {
                          document->UpdateAllViews(nullptr, hint::kRefresh, nullptr);
                          RedrawSceneOnAir(&scene);
                      }
                  });
              });
}

void BackgroundRefuse(const char* format, const QByteArray& pixelFormat, int32_t width, int32_t height)
{
    CLogger::Instance().Log(kBackgroundFailLevel, kBackgroundChannel, format, pixelFormat.constData(), width, height);
}

void SceneSetBackgroundRGBA(CSceneProxy& proxy, int32_t width, int32_t height, const QByteArray& format,
                            const Variant& data, const Variant& temporary)
{
    RunMember(&proxy, "CSceneProxy::SetBackgroundRGBA",
              EntryLine("CSceneProxy::SetBackgroundRGBA", &proxy,
                        QString::asprintf(",width=%d,height=%d,pFormat=\"%s\",rgbaData=\"", width, height,
                                          format.constData()) +
                            BackgroundLogText(data) + QStringLiteral("\",tempBackground=\"") +
                            BackgroundLogText(temporary) + QStringLiteral("\"")),
              [&] {
                  CTimelineDoc* document = nullptr;
                  proxy.WithScene([&](CSceneGraph& scene) { document = SceneCanvasDocument(scene); });
                  if (!document) {
                      CLogger::Instance().Log(kBackgroundFailLevel, kBackgroundChannel,
                                              "CSceneProxy::SetBackgroundRGBA(this:%p) failed.  No scene or doc",
                                              static_cast<void*>(&proxy));
                      return;
                  }
                  std::vector<uint8_t> source;
                  int dimensions = 0;
                  const CBackgroundPixels::Read read =
                      CBackgroundPixels::ReadArray(width, height, format, data, &source, &dimensions);
                  if (read == CBackgroundPixels::Read::kEmpty) {
                      CLogger::Instance().Log(kBackgroundFailLevel, kBackgroundChannel,
                                              "CSceneProxy::SetBackgroundRGBA rcvd empty array");
                      return;
                  }
                  CLogger::Instance().Log(kBackgroundInfoLevel, kBackgroundChannel,
                                          "CSceneProxy::SetBackgroundRGBA rcvd array of %d dimensions", dimensions);
                  switch (read) {
                  case CBackgroundPixels::Read::kWrongSize:
                      BackgroundRefuse("CSceneProxy::SetBackgroundRGBA expecting an array of %s pixel data %d x %d",
                                       format, width, height);
                      return;
                  case CBackgroundPixels::Read::kBad3D:
                      CLogger::Instance().Log(kBackgroundFailLevel, kBackgroundChannel,
                                              "CSceneProxy::SetBackgroundRGBA expecting a three-dimensional array of "
                                              "pixel data");
                      return;
                  case CBackgroundPixels::Read::kBadDimensions:
                      CLogger::Instance().Log(kBackgroundFailLevel, kBackgroundChannel,
                                              "CSceneProxy::SetBackgroundRGBA expecting a 1D or 3D array of pixel data");
                      return;
                  default:
                      break;
                  }
                  if (dimensions == 3)
                      CLogger::Instance().Log(kBackgroundInfoLevel, kBackgroundChannel,
                                              "CSceneProxy::SetBackgroundRGBA parsing %d x %d pixel array", width, height);
                  CLogger::Instance().Log(kBackgroundDataLevel, kBackgroundChannel,
                                          "CSceneProxy::SetBackgroundRGBA() processing array data %p",
                                          static_cast<const void*>(source.data()));
                  std::vector<uint8_t> pixels;
                  QString error;
                  if (!CBackgroundPixels::Convert(width, height, format, source, &pixels, &error)) {
                      CLogger::Instance().Log(kBackgroundFailLevel, kBackgroundChannel,
                                              "CSceneProxy::SetBackgroundRGBA cannot convert %s pixels: %s",
                                              format.constData(), error.toUtf8().constData());
                      return;
                  }
                  auto* view = dynamic_cast<CMfcglView*>(document->GetMfcglView());
                  if (!view) {
                      CLogger::Instance().Log(kBackgroundFailLevel, kBackgroundChannel,
                                              "CSceneProxy::SetBackgroundRGBA(this:%p) failed.  No canvas view",
                                              static_cast<void*>(&proxy));
                      return;
                  }
                  Variant asBool;
                  const bool isTemporary =
                      temporary.ChangeType(VT_BOOL, &asBool) == S_OK && asBool.Bool() != VARIANT_FALSE;
                  view->SetPixelBackground(pixels, width, height, CBackgroundPixels::BytesPerPixel(format), isTemporary);
              });
}

// The canvas takes the standard of the scene's output again (the main
// window's own standard when the scene plays on none).
void SceneRestoreCanvas(CSceneProxy& proxy)
{
    RunMember(&proxy, "CSceneProxy::RestoreCanvas", EntryLine("CSceneProxy::RestoreCanvas", &proxy), [&] {
        CS standard;
        bool fromOutput = false;
        proxy.WithScene([&](CSceneGraph& scene) {
            if (auto* buffer = dynamic_cast<CFrameBuffer*>(scene.GetFrameBuffer()))
                fromOutput = buffer->GetCanvasStandard(scene, &standard);
        });
        CMainFrame* frame = Service<CMainFrame>();
        if (!frame)
            return;
        if (!fromOutput)
            standard = frame->GetCanvasCS();
        frame->SetCanvasResolution(standard.width, standard.height);
        if (standard.aspectDenominator != 0)
            frame->SetPixelAspectValue(static_cast<double>(standard.aspectNumerator) / standard.aspectDenominator);
        frame->SetFrameRateValue(standard.frameRate);
    });
}

} // namespace

void CSceneProxy::ToCanvas()
{
    RunMember(this, "CSceneProxy::ToCanvas", EntryLine("CSceneProxy::ToCanvas", this), [&] {
        SceneProxyLock lock(*this);
        CFrameBuffer* buffer = nullptr;
        CPlayItem* item = nullptr;
        CSceneManager* playing = nullptr;
        WithScene([&](CSceneGraph& scene) {
            // On an output, playing or holding its last frame.
            if (!scene.IsOnOutput())
                return;
            buffer = FrameBufferOf(scene);
            item = dynamic_cast<CPlayItem*>(scene.GetPlayEntry());
            playing = item ? item->GetSceneManager() : nullptr;
        });
        if (!buffer || !item || !playing || !playing->IsOutputManager())
            return;
        m_stopWaiting.store(true);
        try {
            // The output hands the message to its buffer's canvas, which
            // selects it (the scene tree follows).
            if (!playing->DetachItem(item))
                return;
            buffer->SelectInSceneTree(item);
            if (playing->GetPlayMapSize() == 0) {
                // The emptied output starts again on its own.
                std::this_thread::sleep_for(std::chrono::milliseconds(kToCanvasRestartMs));
                playing->StartOutput();
            }
        } catch (...) {
            CLogger::Instance().Log(kToCanvasFailureLevel, "KOVA", "CSceneInterface::ToCanvas() caught unknown exception");
        }
    });
}

void AddSceneBackgroundRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddReadOnly<SceneP>(own, "Background", VT_DISPATCH, [](SceneP& p) { return DispatchValue(SceneBackground(p)); });
    AddProperty<SceneP>(
        own, "BackgroundVisible", VT_BOOL, [](SceneP& p) { return Variant::FromBool(SceneBackgroundVisible(p)); },
        [](SceneP& p, const Variant& value) { SceneSetBackgroundVisible(p, static_cast<int32_t>(value.Int64())); });
    AddReadOnly<SceneP>(own, "HasBackground", VT_BOOL, [](SceneP& p) { return Variant::FromBool(SceneHasBackground(p)); });
    AddMethod<SceneP>(own, "SetBackgroundRGBA", {VT_I4, VT_I4, VT_BSTR, VT_VARIANT, VT_VARIANT}, VT_EMPTY,
                      [](SceneP& p, DispatchCall& c) {
                          SceneSetBackgroundRGBA(p, c.Long(0), c.Long(1), c.Narrow(2), c.Arg(3), c.Arg(4));
                          return Variant();
                      });
    AddMethod<SceneP>(own, "RestoreCanvas", {}, VT_EMPTY, [](SceneP& p, DispatchCall&) {
        SceneRestoreCanvas(p);
        return Variant();
    });
    AddMethod<SceneP>(own, "ToCanvas", {}, VT_EMPTY, [](SceneP& p, DispatchCall&) {
        p.ToCanvas();
        return Variant();
    });
    rows.AddFrom(own);
}

} // namespace orvia::automation
