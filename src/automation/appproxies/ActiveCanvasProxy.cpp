// The active canvas proxy: its member table, its place in the list of live
// proxies and the members that drive the canvas view.

#include "automation/appproxies/ActiveCanvasProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/SizeProxy.h"
#include "automation/appproxies/ValueConversions.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/root/OrviaObject.h"
#include "core/preferences/PreferenceTable.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <cmath>
#include <vector>

namespace orvia::automation {

namespace {

using Canvas = CActiveCanvasProxy;

// WM_CHAR, and the two characters of it that undo and redo instead.
constexpr int32_t kCharMessage = 258;
constexpr int32_t kCtrlZ = 26;
constexpr int32_t kCtrlY = 25;
// The snapshot format that asks for B, G, R, A bytes.
constexpr int16_t kSnapshotBGRA = 1;
constexpr int32_t kSnapshotPixelBytes = 4;
// The largest snapshot side: beyond it the request is no picture.
constexpr int32_t kMaxSnapshotSide = 16384;

const QString kUserResolutionKey = QStringLiteral("User Resolution");
const QString kPluginResolutionKey = QStringLiteral("User Resolution\\Plugin");
const QString kPluginResolution = QStringLiteral("Plugin");

// A display mode of the preference record: `logName` names its getter and
// setter ("Get" and "Set" before it) in the log lines.
void AddDisplayMode(CDispatchMap& map, const char* name, const char* logName, PrefInt slot)
{
    const auto index = static_cast<int32_t>(slot);
    AddProperty<Canvas>(
        map, name, VT_BOOL, [logName, index](Canvas& p) { return Variant::FromBool(p.GetDisplayMode(logName, index)); },
        [logName, index](Canvas& p, const Variant& v) {
            p.SetDisplayMode(logName, index, static_cast<int32_t>(v.Int64()));
        });
}

CDispatchMap MakeCanvasMap()
{
    CDispatchMap map;
    AddReadOnly<Canvas>(map, "Selection", VT_DISPATCH, [](Canvas& p) { return DispatchValue(p.GetSelection()); }); // 1
    AddReadOnly<Canvas>(map, "FrameCount", VT_I4, [](Canvas& p) { return Variant::FromI4(p.GetFrameCount()); });
    AddReadOnly<Canvas>(map, "WindowDimension", VT_DISPATCH, [](Canvas& p) { return DispatchValue(p.GetWindowDimension()); });
    AddReadOnly<Canvas>(map, "CurrentMessage", VT_VARIANT, [](Canvas& p) { return p.GetCurrentMessage(); });
    AddReadOnly<Canvas>(map, "Playing", VT_BOOL, [](Canvas& p) { return Variant::FromBool(p.GetPlaying()); }); // 5
    AddProperty<Canvas>(map, "Field", VT_I4, [](Canvas& p) { return Variant::FromI4(p.GetField()); },
                        [](Canvas& p, const Variant& v) { p.SetField(static_cast<int32_t>(v.Int64())); });
    AddProperty<Canvas>(map, "TranslationMode", VT_BOOL, [](Canvas& p) { return Variant::FromBool(p.GetTranslationMode()); },
                        [](Canvas& p, const Variant& v) { p.SetTranslationMode(v.Int64() != 0); });
    AddProperty<Canvas>(map, "OverstrikeEnabled", VT_BOOL, [](Canvas& p) { return Variant::FromBool(p.GetOverstrikeEnabled()); },
                        [](Canvas& p, const Variant& v) { p.SetOverstrikeEnabled(v.Int64() != 0); });
    AddReadOnly<Canvas>(map, "DocumentBeingSaved", VT_VARIANT, [](Canvas& p) { return p.GetDocumentBeingSaved(); });
    AddReadOnly<Canvas>(map, "RenderToZarn", VT_BOOL, [](Canvas& p) { return Variant::FromBool(p.GetRenderToZarn()); }); // 10
    AddProperty<Canvas>(map, "SafeTitle", VT_DISPATCH, [](Canvas& p) { return DispatchValue(p.GetSafeTitle()); },
                        [](Canvas& p, const Variant& v) { p.SetSafeTitle(v); });
    AddReadOnly<Canvas>(map, "Scene", VT_DISPATCH, [](Canvas& p) { return DispatchValue(p.GetScene()); });
    AddMethod<Canvas>(map, "ClientToScreenX", {VT_I4}, VT_I4, [](Canvas& p, DispatchCall& c) { return Variant::FromI4(p.ClientToScreenX(c.Long(0))); });
    AddMethod<Canvas>(map, "ClientToScreenY", {VT_I4}, VT_I4, [](Canvas& p, DispatchCall& c) { return Variant::FromI4(p.ClientToScreenY(c.Long(0))); });
    AddMethod<Canvas>(map, "RemoteMouse", {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](Canvas& p, DispatchCall& c) {
        p.RemoteMouse(c.Long(0), c.Long(1), c.Long(2), c.Long(3), c.Long(4), c.Long(5));
        return Variant();
    }); // 15
    AddMethod<Canvas>(map, "RemoteKey", {VT_I4, VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](Canvas& p, DispatchCall& c) {
        p.RemoteKey(c.Long(0), c.Long(1), c.Long(2), c.Long(3));
        return Variant();
    });
    AddMethod<Canvas>(map, "Update", {}, VT_EMPTY, [](Canvas& p, DispatchCall&) {
        p.Update();
        return Variant();
    });
    AddMethod<Canvas>(map, "SetResolution", {VT_I4, VT_I4}, VT_EMPTY, [](Canvas& p, DispatchCall& c) {
        p.SetResolution(c.Long(0), c.Long(1));
        return Variant();
    });
    AddMethod<Canvas>(map, "GetFont", {}, VT_DISPATCH, [](Canvas& p, DispatchCall&) { return DispatchValue(p.GetFont()); });
    AddMethod<Canvas>(map, "SetPixelAspect", {VT_R8}, VT_EMPTY, [](Canvas& p, DispatchCall& c) {
        p.SetPixelAspect(c.Double(0));
        return Variant();
    }); // 20
    AddMethod<Canvas>(map, "SetFrame", {VT_VARIANT}, VT_EMPTY, [](Canvas& p, DispatchCall& c) {
        p.SetFrame(c.Arg(0));
        return Variant();
    });
    AddMethod<Canvas>(map, "GetFrame", {}, VT_I4, [](Canvas& p, DispatchCall&) { return Variant::FromI4(p.GetFrame()); });
    AddMethod<Canvas>(map, "MakeCurrent", {VT_BOOL, VT_BOOL}, VT_BOOL, [](Canvas& p, DispatchCall& c) {
        return Variant::FromBool(p.MakeCurrent(c.Bool(0), c.Bool(1)));
    });
    AddMethod<Canvas>(map, "SetFormat", {VT_I4, VT_I4, VT_R8, VT_R8}, VT_EMPTY, [](Canvas& p, DispatchCall& c) {
        p.SetFormat(c.Long(0), c.Long(1), c.Double(2), c.Double(3));
        return Variant();
    });
    // 25: the proxy's dispatch value, which is its Selection.
    AddReadOnly<Canvas>(map, "_Value", VT_DISPATCH, [](Canvas& p) { return DispatchValue(p.GetSelection()); });
    AddProperty<Canvas>(map, "ActiveFont", VT_DISPATCH, [](Canvas& p) { return DispatchValue(p.GetFont()); },
                        [](Canvas& p, const Variant& v) { p.SetFont(DispatchOf(v)); });
    AddProperty<Canvas>(map, "ScalingIncrement", VT_I4, [](Canvas& p) { return Variant::FromI4(p.GetScalingIncrement()); },
                        [](Canvas& p, const Variant& v) { p.SetScalingIncrement(static_cast<int32_t>(v.Int64())); });
    AddReadOnly<Canvas>(map, "FileSave", VT_DISPATCH, [](Canvas& p) { return DispatchValue(p.GetFileSave()); });
    AddMethod<Canvas>(map, "ActiveFileSave", {VT_VARIANT}, VT_DISPATCH,
                      [](Canvas& p, DispatchCall& c) { return DispatchValue(p.ActiveFileSave(c.Arg(0))); });
    AddDisplayMode(map, "ShowSelectionGuides", "SelectionGuides", PrefInt::ShowSelectionGuides); // 30
    AddDisplayMode(map, "ShowViewportLabels", "ViewPort", PrefInt::ShowViewportLabels);
    AddDisplayMode(map, "ShowSafeTitle", "ShowSafeTitle", PrefInt::DisplaySafeTitle);
    AddProperty<Canvas>(map, "ShowBackground", VT_BOOL, [](Canvas& p) { return Variant::FromBool(p.GetShowBackground()); },
                        [](Canvas& p, const Variant& v) { p.SetShowBackground(v.Int64() != 0); });
    AddDisplayMode(map, "Show4x3SafeTitle", "Show4x3SafeTitle", PrefInt::Show4x3SafeTitle);
    AddMethod<Canvas>(map, "GetSnapshot", {VT_BYREF | VT_VARIANT, VT_I4, VT_I4, VT_I2}, VT_EMPTY, [](Canvas& p, DispatchCall& c) {
        p.GetSnapshot(c.Arg(0), c.Long(1), c.Long(2), c.Short(3));
        return Variant();
    }); // 35
    AddMethod<Canvas>(map, "GetMaskLayerData", {VT_BYREF | VT_VARIANT, VT_I4, VT_I4, VT_I4}, VT_EMPTY, [](Canvas& p, DispatchCall& c) {
        p.GetMaskLayerData(c.Arg(0), c.Long(1), c.Long(2), c.Long(3));
        return Variant();
    });
    AddMethod<Canvas>(map, "SetBackground", {VT_VARIANT, VT_VARIANT}, VT_BOOL, [](Canvas& p, DispatchCall& c) {
        return Variant::FromBool(p.SetBackground(c.Arg(0), c.Arg(1)));
    });
    map.SetDefaultMember(QStringLiteral("_Value"));
    return map;
}

} // namespace

CActiveCanvasProxy::CActiveCanvasProxy(COrviaObject* creator) : m_creator(creator)
{
    if (CActiveCanvasProxyList* list = ActiveCanvasProxies())
        list->Join(this);
    CLogger::Instance().Log(1, "Plugin", "ActiveCanvasProxy %p created with View %p OrviaObject %p",
                            static_cast<void*>(this), static_cast<void*>(View()), static_cast<void*>(creator));
}

CActiveCanvasProxy::~CActiveCanvasProxy()
{
    CLogger::Instance().Log(1, "Plugin", "ActiveCanvasProxy %p destroyed", static_cast<void*>(this));
    if (CActiveCanvasProxyList* list = ActiveCanvasProxies())
        list->Leave(this);
}

const CDispatchMap& CActiveCanvasProxy::Map()
{
    static const CDispatchMap map = MakeCanvasMap();
    return map;
}

CDispatchObject* CActiveCanvasProxy::GetSelection()
{
    return RunMember(this, "CActiveCanvasProxy::GetSelection", EntryLine("CActiveCanvasProxy::GetSelection", this),
                     [&]() -> CDispatchObject* {
                         IActiveCanvasView* view = View();
                         CDispatchObject* selection = view ? view->SelectionObject() : nullptr;
                         if (selection)
                             selection->AddRef();
                         return selection;
                     });
}

bool CActiveCanvasProxy::GetPlaying()
{
    return RunMember(this, "CActiveCanvasProxy::GetPlaying", EntryLine("CActiveCanvasProxy::GetPlaying", this), [&] {
        IActiveCanvasView* view = View();
        return view && view->IsPlaying();
    });
}

bool CActiveCanvasProxy::GetRenderToZarn()
{
    return RunMember(this, "CActiveCanvasProxy::GetRenderToZarn", EntryLine("CActiveCanvasProxy::GetRenderToZarn", this),
                     [&] {
                         IActiveCanvasView* view = View();
                         return view && view->IsLiveRendering();
                     });
}

CDispatchObject* CActiveCanvasProxy::GetWindowDimension()
{
    return RunMember(this, "CActiveCanvasProxy::GetWindowDimension",
                     EntryLine("CActiveCanvasProxy::GetWindowDimension", this), [&]() -> CDispatchObject* {
                         IActiveCanvasView* view = View();
                         return view ? new CSizeProxy(view->ClientWidth(), view->ClientHeight()) : nullptr;
                     });
}

int32_t CActiveCanvasProxy::ClientToScreenX(int32_t x)
{
    return RunMember(this, "CActiveCanvasProxy::ClientToScreenX",
                     EntryLine("CActiveCanvasProxy::ClientToScreenX", this, QString::asprintf(",x=%d", x)), [&] {
                         int32_t screenX = x;
                         int32_t screenY = 0;
                         if (IActiveCanvasView* view = View())
                             view->ClientToScreen(&screenX, &screenY);
                         return screenX;
                     });
}

int32_t CActiveCanvasProxy::ClientToScreenY(int32_t y)
{
    return RunMember(this, "CActiveCanvasProxy::ClientToScreenY",
                     EntryLine("CActiveCanvasProxy::ClientToScreenY", this, QString::asprintf(",y=%d", y)), [&] {
                         int32_t screenX = 0;
                         int32_t screenY = y;
                         if (IActiveCanvasView* view = View())
                             view->ClientToScreen(&screenX, &screenY);
                         return screenY;
                     });
}

void CActiveCanvasProxy::RemoteMouse(int32_t command, int32_t flags, int32_t x, int32_t y, int32_t width,
                                     int32_t height)
{
    RunMember(this, "CActiveCanvasProxy::RemoteMouse",
              EntryLine("CActiveCanvasProxy::RemoteMouse", this,
                        QString::asprintf(",command=%d,flags=%d,x=%d,y=%d,width=%d,height=%d", command, flags, x, y,
                                          width, height)),
              [&] {
                  IActiveCanvasView* view = View();
                  if (!view)
                      return;
                  if (width == 0 || height == 0) {
                      // No reference area to scale from: the point means nothing.
                      CLogger::Instance().Log(3, "KOVA", "RemoteMouse refused a reference area of %d x %d", width,
                                              height);
                      return;
                  }
                  const double scaledX = static_cast<double>(x) * view->ClientWidth() / width + 0.5;
                  const double scaledY = static_cast<double>(y) * view->ClientHeight() / height + 0.5;
                  // As the message's two 16-bit halves carry them.
                  const auto clientX = static_cast<int16_t>(static_cast<int64_t>(std::trunc(scaledX)) & 0xFFFF);
                  const auto clientY = static_cast<int16_t>(static_cast<int64_t>(std::trunc(scaledY)) & 0xFFFF);
                  view->SendMouse(command, static_cast<uint32_t>(flags), clientX, clientY);
              });
}

void CActiveCanvasProxy::RemoteKey(int32_t command, int32_t key, int32_t repeat, int32_t flags)
{
    RunMember(this, "CActiveCanvasProxy::RemoteKey",
              EntryLine("CActiveCanvasProxy::RemoteKey", this,
                        QString::asprintf(",command=%d,nChar=%d,rep=%d,flags=%d", command, key, repeat, flags)),
              [&] {
                  IActiveCanvasView* view = View();
                  if (!view)
                      return;
                  if (command == kCharMessage && (key == kCtrlZ || key == kCtrlY)) {
                      view->Undo(key == kCtrlY);
                      return;
                  }
                  view->SendKey(command, key, repeat & 0xFFFF, flags);
              });
}

void CActiveCanvasProxy::SetFrame(const Variant& frames)
{
    RunMember(this, "CActiveCanvasProxy::SetFrame",
              EntryLine("CActiveCanvasProxy::SetFrame", this,
                        QStringLiteral(",varFrames=\"") + QString::fromStdString(VariantToLogString(frames))
                            + QStringLiteral("\"")),
              [&] {
                  IActiveCanvasView* view = View();
                  int32_t target = 0;
                  if (!view
                      || !VariantToFrames(&target, frames, static_cast<int32_t>(std::lround(view->FrameRate()))))
                      return;
                  view->MoveToFrame(target);
              });
}

int32_t CActiveCanvasProxy::GetFrame()
{
    return RunMember(this, "CActiveCanvasProxy::GetFrame", EntryLine("CActiveCanvasProxy::GetFrame", this), [&] {
        IActiveCanvasView* view = View();
        return view ? view->CurrentFrame() : 0;
    });
}

void CActiveCanvasProxy::SetFormat(int32_t width, int32_t height, double framesPerSecond, double pixelAspect)
{
    RunMember(this, "CActiveCanvasProxy::SetFormat",
              EntryLine("CActiveCanvasProxy::SetFormat", this,
                        QString::asprintf(",width=%d,height=%d,fps=%f,aspect=%f", width, height, framesPerSecond,
                                          pixelAspect)),
              [&] {
                  IActiveCanvasView* view = View();
                  if (!view)
                      return;
                  const int32_t frame = view->CurrentFrame();
                  const CanvasFormat format{width, height, framesPerSecond, pixelAspect};
                  CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
                  if (!view->HasCurrentFrameBuffer() && registry.CreateKey(kPluginResolutionKey)) {
                      registry.SetString(kPluginResolutionKey, QStringLiteral("Width"), QString::asprintf("%d", width));
                      registry.SetString(kPluginResolutionKey, QStringLiteral("Height"), QString::asprintf("%d", height));
                      registry.SetString(kPluginResolutionKey, QStringLiteral("FPS"), QString::asprintf("%f", framesPerSecond));
                      registry.SetString(kPluginResolutionKey, QStringLiteral("PixelAspect"), QString::asprintf("%f", pixelAspect));
                      registry.SetString(kPluginResolutionKey, QStringLiteral("AspectGraphics"), QStringLiteral("1"));
                  }
                  if (registry.KeyExists(kUserResolutionKey))
                      registry.SetString(kUserResolutionKey, QStringLiteral("Selected"), kPluginResolution);
                  view->ApplyFormat(format);
                  if (view->CurrentFrame() != frame) {
                      CLogger::Instance().Log(3, "KOVA", "SetFormat restored viewframe to %d from %d", frame,
                                              view->CurrentFrame());
                      view->MoveToFrame(frame);
                  }
              });
}

void CActiveCanvasProxy::GetSnapshot(const Variant& pixels, int32_t width, int32_t height, int16_t format)
{
    RunMember(this, "CActiveCanvasProxy::GetSnapshot",
              EntryLine("CActiveCanvasProxy::GetSnapshot", this,
                        QString::asprintf(",w=%d,h=%d,fmt=%s", width, height, format == kSnapshotBGRA ? "BGRA" : "RGBA")),
              [&] {
                  IActiveCanvasView* view = View();
                  Variant* target = pixels.IsByRef() ? pixels.ByRef() : nullptr;
                  if (!view || !target || width < 0 || height < 0 || width > kMaxSnapshotSide
                      || height > kMaxSnapshotSide)
                      return;
                  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * kSnapshotPixelBytes;
                  QByteArray captured;
                  if (!view->Capture(width, height, format == kSnapshotBGRA, &captured))
                      captured.clear();
                  captured.resize(static_cast<qsizetype>(bytes), '\0');
                  std::vector<Variant> elements;
                  elements.reserve(bytes);
                  for (char byte : captured)
                      elements.push_back(Variant::FromI1(static_cast<int8_t>(byte)));
                  *target = Variant::FromTypedArray(VT_I1, std::move(elements));
              });
}

} // namespace orvia::automation
