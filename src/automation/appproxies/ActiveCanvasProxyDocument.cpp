// The active canvas proxy's members of the view's document and scene, the
// current frame buffer, the main frame's safe title, pixel aspect and
// overstrike mode, and the preference record's display modes.

#include "automation/appproxies/ActiveCanvasProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/SceneProxies.h"
#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/OrviaObject.h"
#include "core/preferences/Preferences.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "text/engine2d/Pelmar2dCGWnd.h"

#include <array>
#include <cmath>

namespace orvia::automation {

namespace {

// The safe-title rectangle's fields: x, y, width, height.
constexpr size_t kSafeX = 0;
constexpr size_t kSafeY = 1;
constexpr size_t kSafeWidth = 2;
constexpr size_t kSafeHeight = 3;

CFrameBuffer* CurrentFrameBuffer()
{
    IFrameBufferHost* host = FrameBufferHost();
    return host ? host->FindFrameBuffer(host->CurrentFrameBufferNumber()) : nullptr;
}

QString CanvasContext(const COrviaObject* creator)
{
    return creator ? creator->GetContext() : QStringLiteral("???");
}

int32_t Truncated(float value)
{
    return static_cast<int32_t>(std::trunc(value));
}

} // namespace

int32_t CActiveCanvasProxy::GetFrameCount()
{
    return RunMember(this, "CActiveCanvasProxy::GetFrameCount", EntryLine("CActiveCanvasProxy::GetFrameCount", this),
                     [&] {
                         IActiveCanvasView* view = View();
                         return view ? view->AnimationLength() : 0;
                     });
}

Variant CActiveCanvasProxy::GetCurrentMessage()
{
    return RunMember(this, "CActiveCanvasProxy::GetCurrentMessage",
                     EntryLine("CActiveCanvasProxy::GetCurrentMessage", this,
                               QStringLiteral(",ctx=") + CanvasContext(m_creator)),
                     [&] {
                         IActiveCanvasView* view = View();
                         return Variant::FromString(view ? view->CurrentMessage() : QString());
                     });
}

Variant CActiveCanvasProxy::GetDocumentBeingSaved()
{
    return RunMember(this, "CActiveCanvasProxy::GetDocumentBeingSaved",
                     EntryLine("CActiveCanvasProxy::GetDocumentBeingSaved", this,
                               QStringLiteral(",ctx=") + CanvasContext(m_creator)),
                     [&] {
                         IActiveCanvasView* view = View();
                         return Variant::FromString(view ? view->DocumentBeingSaved() : QString());
                     });
}

int32_t CActiveCanvasProxy::GetField()
{
    return RunMember(this, "CActiveCanvasProxy::GetField", EntryLine("CActiveCanvasProxy::GetField", this), [&] {
        IActiveCanvasView* view = View();
        int32_t field = 0;
        if (!view || !view->CurrentField(&field))
            return 0;
        return field;
    });
}

void CActiveCanvasProxy::SetField(int32_t field)
{
    RunMember(this, "CActiveCanvasProxy::SetField",
              EntryLine("CActiveCanvasProxy::SetField", this, QString::asprintf(",field=%d", field)), [&] {
                  if (IActiveCanvasView* view = View())
                      view->SetCurrentField(field);
              });
}

CDispatchObject* CActiveCanvasProxy::GetScene()
{
    CLogger::Instance().Log(1, "KOVA", "CActiveCanvasProxy::_GetScene(this:%p)", static_cast<void*>(this));
    return RunMember(this, "CActiveCanvasProxy::GetScene",
                     EntryLine("CActiveCanvasProxy::GetScene", this, QStringLiteral(",ctx=") + CanvasContext(m_creator)),
                     [&]() -> CDispatchObject* {
                         IActiveCanvasView* view = View();
                         CSceneGraph* scene = view ? view->CurrentScene() : nullptr;
                         CDispatchObject* proxy = scene ? NewSceneProxy(scene) : nullptr;
                         if (proxy)
                             CLogger::Instance().Log(1, "KOVA", "CActiveCanvasProxy::GetScene(this:%p) returning scene proxy %p",
                                                     static_cast<void*>(this), static_cast<void*>(proxy));
                         return proxy;
                     });
}

void CActiveCanvasProxy::Update()
{
    RunMember(this, "CActiveCanvasProxy::Update", EntryLine("CActiveCanvasProxy::Update", this), [&] {
        if (IActiveCanvasView* view = View())
            view->Update();
    });
}

void CActiveCanvasProxy::SetResolution(int32_t width, int32_t height)
{
    RunMember(this, "CActiveCanvasProxy::SetResolution",
              EntryLine("CActiveCanvasProxy::SetResolution", this, QString::asprintf(",width=%d,height=%d", width, height)),
              [&] {
                  // A frame rate of 0 and a pixel aspect of -1 keep both.
                  if (IActiveCanvasView* view = View())
                      view->ApplyFormat(CanvasFormat{width, height, 0.0, -1.0});
              });
}

void CActiveCanvasProxy::SetPixelAspect(double pixelAspect)
{
    RunMember(this, "CActiveCanvasProxy::SetPixelAspect",
              EntryLine("CActiveCanvasProxy::SetPixelAspect", this, QString::asprintf(",pixelAspect=%f", pixelAspect)),
              [&] {
                  IRootObjectHost* host = RootObjectHost();
                  if (host && host->MainWindowPreferences())
                      host->SetPixelAspect(pixelAspect);
              });
}

bool CActiveCanvasProxy::MakeCurrent(bool current, bool useStacks)
{
    return RunMember(this, "CActiveCanvasProxy::MakeCurrent",
                     EntryLine("CActiveCanvasProxy::MakeCurrent", this,
                               QString::asprintf(",current=%d,useStacks=%d", current ? 1 : 0, useStacks ? 1 : 0)),
                     [&] {
                         CFrameBuffer* buffer = CurrentFrameBuffer();
                         return buffer && buffer->MakeCurrent(current, useStacks);
                     });
}

CDispatchObject* CActiveCanvasProxy::GetSafeTitle()
{
    return RunMember(this, "CActiveCanvasProxy::GetSafeTitle", EntryLine("CActiveCanvasProxy::GetSafeTitle", this),
                     []() -> CDispatchObject* {
                         std::array<float, 4> area{};
                         IRootObjectHost* host = RootObjectHost();
                         if (!host || !host->SafeTitle(&area))
                             area = {};
                         const int32_t x = Truncated(area[kSafeX]);
                         const int32_t y = Truncated(area[kSafeY]);
                         return new CRectProxy(x, y, x + Truncated(area[kSafeWidth]), y + Truncated(area[kSafeHeight]));
                     });
}

void CActiveCanvasProxy::SetSafeTitle(const Variant& rectangle)
{
    RunMember(this, "CActiveCanvasProxy::SetSafeTitle", EntryLine("CActiveCanvasProxy::SetSafeTitle", this), [&] {
        auto* rect = dynamic_cast<CRectProxy*>(DispatchOf(rectangle));
        IRootObjectHost* host = RootObjectHost();
        if (!rect || !host || !host->MainWindowPreferences())
            return;
        const int32_t left = rect->GetLeft();
        const int32_t top = rect->GetTop();
        host->SetSafeTitle({static_cast<float>(left), static_cast<float>(top),
                            static_cast<float>(rect->GetRight() - left), static_cast<float>(rect->GetBottom() - top)});
    });
}

bool CActiveCanvasProxy::GetOverstrikeEnabled()
{
    return RunMember(this, "CActiveCanvasProxy::GetOverstrike", EntryLine("CActiveCanvasProxy::GetOverstrike", this), [] {
        IRootObjectHost* host = RootObjectHost();
        return host && host->IsOverstrike();
    });
}

void CActiveCanvasProxy::SetOverstrikeEnabled(bool on)
{
    RunMember(this, "CActiveCanvasProxy::SetOverstrike",
              EntryLine("CActiveCanvasProxy::SetOverstrike", this, QString::asprintf(",bEnable=%d", on ? 1 : 0)), [&] {
                  IRootObjectHost* host = RootObjectHost();
                  if (host && host->MainWindowPreferences() && host->IsOverstrike() != on)
                      host->ToggleOverstrike();
              });
}

int32_t CActiveCanvasProxy::GetScalingIncrement()
{
    return RunMember(this, "CActiveCanvasProxy::GetScalingIncrement",
                     EntryLine("CActiveCanvasProxy::GetScalingIncrement", this),
                     [] { return CPelmar2dCGWnd::M_iScaleIncrement.load(); });
}

void CActiveCanvasProxy::SetScalingIncrement(int32_t increment)
{
    RunMember(this, "CActiveCanvasProxy::SetScalingIncrement",
              EntryLine("CActiveCanvasProxy::SetScalingIncrement", this, QString::asprintf(",increment=%d", increment)),
              [&] {
                  if (increment > 0)
                      CPelmar2dCGWnd::M_iScaleIncrement.store(increment);
              });
}

bool CActiveCanvasProxy::GetDisplayMode(const char* logName, int32_t slot)
{
    const QString name = QStringLiteral("CActiveCanvasProxy::Get") + QLatin1String(logName);
    const QByteArray method = name.toLatin1();
    return RunMember(this, method.constData(), EntryLine(method.constData(), this), [&] {
        IRootObjectHost* host = RootObjectHost();
        const CPreferences* preferences = host ? host->MainWindowPreferences() : nullptr;
        return View() && preferences && preferences->IsOn(static_cast<PrefInt>(slot));
    });
}

void CActiveCanvasProxy::SetDisplayMode(const char* logName, int32_t slot, int32_t value)
{
    const QString name = QStringLiteral("CActiveCanvasProxy::Set") + QLatin1String(logName);
    const QByteArray method = name.toLatin1();
    RunMember(this, method.constData(), EntryLine(method.constData(), this, QString::asprintf(",value=%d", value)), [&] {
        IActiveCanvasView* view = View();
        IRootObjectHost* host = RootObjectHost();
        CPreferences* preferences = host ? host->MainWindowPreferences() : nullptr;
        if (!view || !preferences)
            return;
        preferences->Set(static_cast<PrefInt>(slot), value);
        view->Invalidate();
    });
}

} // namespace orvia::automation
