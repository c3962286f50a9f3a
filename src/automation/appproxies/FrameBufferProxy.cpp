// The frame-buffer proxy's member table, its life and the members that
// read or set the channel's state.

#include "automation/appproxies/FrameBufferProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/FBEffectProxy.h"
#include "automation/appproxies/FrameBufferSharedMemoryProxy.h"
#include "automation/appproxies/HardwareResolutionProxy.h"
#include "automation/appproxies/OverlayLayerProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/ResolutionProxy.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/root/OrviaObject.h"
#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/framebuffer/FrameBufferLiveness.h"
#include "output/scenes/PlayItem.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/log/Logger.h"
#include "scene/safety/LivenessToken.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include <thread>

namespace orvia::automation {

namespace {

using Proxy = CFrameBufferProxy;

// The pause kind that releases the pause of both play maps.
constexpr int32_t kReleaseBothPlayMaps = 2;

// A play request under way, or the output's play thread running its
// message by itself (a play without a wait): either way it plays.
bool PlaysNow(const CFrameBuffer& buffer)
{
    return buffer.IsPlaying() || buffer.IsRunning();
}
constexpr int32_t kNoBoard = -1;
// The buffer's one-to-one import setting when it has none of its own.
constexpr int32_t kImportAspectUnset = -1;

// The text engine's display pixel aspect from the buffer: square pixels
// when it imports one to one, else the pixel aspect of its current item's
// standard (left as it is without a current item or standard).
void UpdateTextPixelAspect(CFrameBuffer& buffer)
{
    if (buffer.GetImportPixelAspect() == 1) {
        CMyDisplayData::SetPixelAspect(1.0);
        return;
    }
    CPlayItem* item = buffer.GetCurrentItem();
    CS standard;
    if (item && item->GetItemStandard(&standard))
        CMyDisplayData::SetPixelAspect(standard.GetPixelAspect());
}
// AttachedStereoFBIndex of a buffer with no stereo partner.
constexpr int16_t kUnpairedStereo = -1;
// The type name of Effect that answers the buffer's own default effect.
const QString kDefaultEffect = QStringLiteral("Default");

// MessageType: the file kind of the message read last, as scripts number it.
constexpr int32_t kUnknownMessageType = -1;
int32_t MessageTypeOfKind(uint32_t kind)
{
    static constexpr struct
    {
        uint32_t kind;
        int32_t type;
    } kTypes[] = {
        {0x0, 0},        {0x1200, 1},     {0x2700, 2}, {0x4D27, 3}, {0xC2020000, 4}, {0xC2040000, 4},
        {0x3C00, 5},     {0x1234, 6},     {0x525, 7},  {0x42000000, 8}, {0x29A, 9},
    };
    for (const auto& entry : kTypes) {
        if (entry.kind == kind)
            return entry.type;
    }
    return kUnknownMessageType;
}

// MessageNumber: a message name of decimal digits only as its number; -1
// for any other name, an empty one, and one too large for a number.
constexpr int32_t kNoMessageNumber = -1;
int32_t MessageNumberOfName(const QString& name)
{
    if (name.isEmpty())
        return kNoMessageNumber;
    for (const QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return kNoMessageNumber;
    }
    bool ok = false;
    const int32_t number = name.toInt(&ok, 10);
    return ok ? number : kNoMessageNumber;
}

Variant Bool(bool value)
{
    return Variant::FromBool(value);
}

CDispatchMap MakeFrameBufferMap()
{
    CDispatchMap map;
    AddReadOnly<Proxy>(map, "Name", VT_BSTR, [](Proxy& p) { return Variant::FromString(p.GetName()); }); // 1
    AddReadOnly<Proxy>(map, "Resolution", VT_DISPATCH, [](Proxy& p) { return DispatchValue(p.GetResolution()); });
    AddReadOnly<Proxy>(map, "IsHD", VT_BOOL, [](Proxy& p) { return Bool(p.GetIsHD()); });
    AddReadOnly<Proxy>(map, "Playing", VT_BOOL, [](Proxy& p) { return Bool(p.GetPlaying()); });
    AddReadOnly<Proxy>(map, "PlayingHw", VT_BOOL, [](Proxy& p) { return Bool(p.GetPlayingHw()); }); // 5
    AddReadOnly<Proxy>(map, "Capturing", VT_BOOL, [](Proxy& p) { return Bool(p.GetCapturing()); });
    AddReadOnly<Proxy>(map, "Scene", VT_DISPATCH, [](Proxy& p) { return DispatchValue(p.GetScene()); }); // 7
    AddReadOnly<Proxy>(map, "BoardType", VT_BSTR, [](Proxy& p) { return Variant::FromString(p.GetBoardType()); });
    AddReadOnly<Proxy>(map, "BoardNum", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetBoardNum()); });
    AddReadOnly<Proxy>(map, "FBIndex", VT_I2, [](Proxy& p) { return Variant::FromI2(p.GetFBIndex()); }); // 10
    AddReadOnly<Proxy>(map, "MessagePath", VT_BSTR, [](Proxy& p) { return Variant::FromString(p.GetMessagePath()); });
    AddReadOnly<Proxy>(map, "MessageNumber", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetMessageNumber()); });
    AddReadOnly<Proxy>(map, "MessageType", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetMessageType()); });
    AddProperty<Proxy>(
        map, "ErrorMessage", VT_BSTR, [](Proxy& p) { return Variant::FromString(p.GetErrorMessage()); },
        [](Proxy& p, const Variant& v) { p.SetErrorMessage(v.String()); });
    AddMethod<Proxy>(map, "CanLoadMessage", {VT_BOOL}, VT_BOOL,
                     [](Proxy& p, DispatchCall&) { return Bool(p.CanLoadMessage()); }); // 15
    AddMethod<Proxy>(map, "CanPlayMessage", {VT_BOOL}, VT_BOOL,
                     [](Proxy& p, DispatchCall&) { return Bool(p.CanPlayMessage()); });
    AddMethod<Proxy>(map, "Effect", {VT_BSTR, VT_BOOL}, VT_DISPATCH, [](Proxy& p, DispatchCall& c) {
        return DispatchValue(p.Effect(c.Text(0), c.Long(1) != 0));
    });
    AddMethod<Proxy>(map, "Play", {VT_I4, VT_VARIANT, VT_VARIANT}, VT_BOOL, [](Proxy& p, DispatchCall& c) {
        return Bool(p.Play(c.Long(0), c.Arg(1), c.Arg(2)));
    });
    AddMethod<Proxy>(map, "Load", {VT_VARIANT, VT_I4}, VT_BOOL,
                     [](Proxy& p, DispatchCall& c) { return Bool(p.Load(c.Arg(0), c.Long(1))); });
    AddMethod<Proxy>(map, "Stop", {VT_I4}, VT_BOOL,
                     [](Proxy& p, DispatchCall& c) { return Bool(p.Stop(c.Long(0))); }); // 20
    AddMethod<Proxy>(map, "ReleasePause", {}, VT_EMPTY, [](Proxy& p, DispatchCall&) {
        p.ReleasePause();
        return Variant();
    });
    AddMethod<Proxy>(map, "SceneByID", {VT_BSTR}, VT_DISPATCH,
                     [](Proxy& p, DispatchCall& c) { return DispatchValue(p.SceneByID(c.Text(0))); });
    AddMethod<Proxy>(map, "SceneByName", {VT_BSTR}, VT_DISPATCH,
                     [](Proxy& p, DispatchCall& c) { return DispatchValue(p.SceneByName(c.Text(0))); });
    AddMethod<Proxy>(map, "SceneByFilename", {VT_BSTR}, VT_DISPATCH,
                     [](Proxy& p, DispatchCall& c) { return DispatchValue(p.SceneByFilename(c.Text(0))); });
    AddMethod<Proxy>(map, "SceneByDescription", {VT_BSTR}, VT_DISPATCH, [](Proxy& p, DispatchCall& c) {
        return DispatchValue(p.SceneByDescription(c.Text(0)));
    }); // 25
    AddMethod<Proxy>(map, "SelectScene", {VT_DISPATCH}, VT_BOOL,
                     [](Proxy& p, DispatchCall& c) { return Bool(p.SelectScene(c.Arg(0))); });
    AddMethod<Proxy>(map, "DeleteScene", {VT_DISPATCH}, VT_BOOL,
                     [](Proxy& p, DispatchCall& c) { return Bool(p.DeleteScene(c.Arg(0))); });
    AddMethod<Proxy>(map, "AddScene", {}, VT_DISPATCH,
                     [](Proxy& p, DispatchCall&) { return DispatchValue(p.AddScene()); });
    AddMethod<Proxy>(map, "Scenes", {VT_VARIANT}, VT_VARIANT,
                     [](Proxy& p, DispatchCall& c) { return p.Scenes(c.Arg(0)); });
    AddProperty<Proxy>(
        map, "Use1to1PixelAspectForGraphicsImport", VT_BOOL,
        [](Proxy& p) { return Bool(p.GetUse1to1PixelAspectForGraphicsImport() != 0); },
        [](Proxy& p, const Variant& v) { p.SetUse1to1PixelAspectForGraphicsImport(v.Int64() != 0 ? 1 : 0); }); // 30
    AddReadOnly<Proxy>(map, "SerialNumber", VT_BSTR, [](Proxy& p) { return Variant::FromString(p.GetSerialNumber()); });
    AddMethod<Proxy>(map, "GetState", {VT_I4, VT_BYREF | VT_VARIANT}, VT_BOOL,
                     [](Proxy& p, DispatchCall& c) { return Bool(p.GetState(c.Long(0), c.Arg(1))); });
    AddMethod<Proxy>(map, "SetState", {VT_I4, VT_I4}, VT_BOOL,
                     [](Proxy& p, DispatchCall& c) { return Bool(p.SetState(c.Long(0), c.Long(1))); });
    AddMethod<Proxy>(map, "ClearClip", {}, VT_BOOL, [](Proxy& p, DispatchCall&) { return Bool(p.ClearClip()); });
    AddMethod<Proxy>(map, "SceneWithFocus", {}, VT_DISPATCH,
                     [](Proxy& p, DispatchCall&) { return DispatchValue(p.SceneWithFocus()); }); // 35
    AddMethod<Proxy>(map, "SceneForUpdate", {}, VT_DISPATCH,
                     [](Proxy& p, DispatchCall&) { return DispatchValue(p.SceneForUpdate()); });
    AddMethod<Proxy>(map, "GetSharedMemory", {}, VT_DISPATCH,
                     [](Proxy& p, DispatchCall&) { return DispatchValue(p.GetSharedMemory()); });
    AddReadOnly<Proxy>(map, "Preload", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetPreload()); });
    AddReadOnly<Proxy>(map, "OverlayLayer", VT_DISPATCH, [](Proxy& p) { return DispatchValue(p.GetOverlayLayer()); });
    AddMethod<Proxy>(map, "SetTouchscreenById", {VT_I4}, VT_ERROR, [](Proxy& p, DispatchCall& c) {
        return Variant::FromError(p.SetTouchscreenById(c.Long(0)));
    }); // 40
    AddReadOnly<Proxy>(map, "AttachedStereoFBIndex", VT_I2,
                       [](Proxy& p) { return Variant::FromI2(p.GetAttachedStereoFBIndex()); });
    AddMethod<Proxy>(map, "SceneByGUID", {VT_BSTR, VT_VARIANT}, VT_DISPATCH,
                     [](Proxy& p, DispatchCall& c) { return DispatchValue(p.SceneByGUID(c.Text(0), c.Arg(1))); });
    AddProperty<Proxy>(
        map, "RenderOptions", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetRenderOptions()); },
        [](Proxy& p, const Variant& v) { p.SetRenderOptions(static_cast<int32_t>(v.Int64())); });
    AddProperty<Proxy>(
        map, "AntialiasOn", VT_BOOL, [](Proxy& p) { return Bool(p.GetAntialiasOn()); },
        [](Proxy& p, const Variant& v) { p.SetAntialiasOn(v.Int64() != 0); });
    AddProperty<Proxy>(
        map, "AntialiasSamples", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetAntialiasSamples()); },
        [](Proxy& p, const Variant& v) { p.SetAntialiasSamples(static_cast<int32_t>(v.Int64())); }); // 45
    AddProperty<Proxy>(
        map, "AntialiasQuality", VT_BOOL, [](Proxy& p) { return Bool(p.GetAntialiasQuality()); },
        [](Proxy& p, const Variant& v) { p.SetAntialiasQuality(v.Int64() != 0); });
    AddMethod<Proxy>(map, "GetInterlaced", {}, VT_BOOL, [](Proxy& p, DispatchCall&) { return Bool(p.GetInterlaced()); });
    AddMethod<Proxy>(map, "DeletePBuffer", {}, VT_ERROR,
                     [](Proxy& p, DispatchCall&) { return Variant::FromError(p.DeletePBuffer()); });
    AddReadOnly<Proxy>(map, "HardwareResolution", VT_DISPATCH,
                       [](Proxy& p) { return DispatchValue(p.GetHardwareResolution()); });
    AddProperty<Proxy>(
        map, "AlternateBuffer", VT_I4, [](Proxy& p) { return Variant::FromI4(p.GetAlternateBuffer()); },
        [](Proxy& p, const Variant& v) { p.SetAlternateBuffer(static_cast<int32_t>(v.Int64())); }); // 50
    AddMethod<Proxy>(map, "EndOutput", {}, VT_EMPTY, [](Proxy& p, DispatchCall&) {
        p.EndOutput();
        return Variant();
    });
    return map;
}

} // namespace

CFrameBufferProxy::CFrameBufferProxy(CFrameBuffer* buffer, COrviaObject* root)
    : m_buffer(buffer), m_alive(buffer ? FrameBufferLivenessToken(*buffer) : nullptr),
      m_context(root ? root->GetContext() : QString())
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(1, "Plugin", "FrameBufferProxy %p created for FB%d", static_cast<void*>(this),
                   buffer ? buffer->GetNumber() : -1);
}

CFrameBufferProxy::~CFrameBufferProxy()
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(1, "Plugin", "CFrameBufferProxy %p destroyed", static_cast<void*>(this));
}

void CFrameBufferProxy::OnFinalRelease()
{
    CLogger::Instance().Log(1, "KOVA", "CFrameBufferProxy::OnFinalRelease(this:%p)", static_cast<void*>(this));
    CDispatchObject::OnFinalRelease();
}

const CDispatchMap& CFrameBufferProxy::Map()
{
    static const CDispatchMap map = MakeFrameBufferMap();
    return map;
}

CFrameBuffer* CFrameBufferProxy::Buffer() const
{
    // The token first: the address of a destroyed buffer is never read.
    if (!m_buffer || !m_alive || !m_alive->IsAlive())
        return nullptr;
    IFrameBufferHost* host = FrameBufferHost();
    return host && host->FindFrameBuffer(m_buffer->GetNumber()) == m_buffer ? m_buffer : nullptr;
}

#define ORVIA_FB_MEMBER(name) "CFrameBufferProxy::" name, EntryLine("CFrameBufferProxy::" name, this)

QString CFrameBufferProxy::GetName()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetName"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? buffer->GetName() : QString();
    });
}

bool CFrameBufferProxy::GetIsHD()
{
    return RunMember(this, ORVIA_FB_MEMBER("IsHD"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer && buffer->IsHD();
    });
}

bool CFrameBufferProxy::GetPlaying()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetPlaying"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer && PlaysNow(*buffer);
    });
}

QString CFrameBufferProxy::GetBoardType()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetBoardType"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? buffer->GetBoardType() : QString();
    });
}

int32_t CFrameBufferProxy::GetBoardNum()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetBoardNum"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? buffer->GetBoardNum() : kNoBoard;
    });
}

int16_t CFrameBufferProxy::GetFBIndex()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetFBIndex"), [this] {
        CFrameBuffer* buffer = Buffer();
        return static_cast<int16_t>(buffer ? buffer->GetNumber() : 0);
    });
}

int16_t CFrameBufferProxy::GetAttachedStereoFBIndex()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetAttachedStereoFBIndex"), [this] {
        CFrameBuffer* buffer = Buffer();
        CFrameBuffer* partner = buffer ? buffer->GetStereoPartner() : nullptr;
        return static_cast<int16_t>(partner ? partner->GetNumber() : kUnpairedStereo);
    });
}

int32_t CFrameBufferProxy::GetUse1to1PixelAspectForGraphicsImport()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetUse1to1PixelAspectForGraphicsImport"), [this] {
        CFrameBuffer* buffer = Buffer();
        const int32_t own = buffer ? buffer->GetImportPixelAspect() : kImportAspectUnset;
        if (own != kImportAspectUnset)
            return own;
        IFrameBufferHost* host = FrameBufferHost();
        return host ? host->GraphicsImportPixelAspect() : 0;
    });
}

void CFrameBufferProxy::SetUse1to1PixelAspectForGraphicsImport(int32_t value)
{
    RunMember(this, ORVIA_FB_MEMBER("SetUse1to1PixelAspectForGraphicsImport"), [this, value] {
        CFrameBuffer* buffer = Buffer();
        if (!buffer)
            return;
        buffer->SetImportPixelAspect(value);
        if (IFrameBufferHost* host = FrameBufferHost())
            host->SetGraphicsImportPixelAspect(value);
        // The board key of the buffer's output; a buffer on no output has none.
        const int32_t output = buffer->GetOutputIndex();
        if (output >= 0)
            orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Board Configs\\Board%1").arg(output + 1),
                                                QStringLiteral("PIXEL ASPECT FOR GRAPHICS IMPORT"),
                                                static_cast<uint32_t>(value));
        if (buffer->IsCurrent())
            UpdateTextPixelAspect(*buffer);
    });
}

bool CFrameBufferProxy::GetPlayingHw()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetPlayingHw"), [this] {
        CFrameBuffer* buffer = Buffer();
        IOutputChannelHost* host = OutputChannelHost();
        return buffer && host && host->IsHardwarePlaying(buffer->GetNumber());
    });
}

bool CFrameBufferProxy::GetCapturing()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetCapturing"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer && buffer->GetCaptureLock();
    });
}

int32_t CFrameBufferProxy::GetAlternateBuffer()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetAlternateBuffer"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? buffer->GetActiveOutputBuffer() : 0;
    });
}

void CFrameBufferProxy::SetAlternateBuffer(int32_t value)
{
    RunMember(this, ORVIA_FB_MEMBER("SetAlternateBuffer"), [&] {
        CFrameBuffer* buffer = Buffer();
        // A refusal is logged; the script sees no error.
        if (buffer && !buffer->SetActiveOutputBuffer(value))
            CLogger::Instance().Log(7, "KOVA", "CFrameBufferProxy::SetAlternateBuffer failed");
    });
}

QString CFrameBufferProxy::GetMessagePath()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetMessagePath"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? buffer->GetMessagePath() : QString();
    });
}

int32_t CFrameBufferProxy::GetMessageNumber()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetMessageNumber"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? MessageNumberOfName(buffer->GetMessageName()) : kNoMessageNumber;
    });
}

int32_t CFrameBufferProxy::GetMessageType()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetMessageType"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? MessageTypeOfKind(buffer->GetLastReadKind()) : kUnknownMessageType;
    });
}

QString CFrameBufferProxy::GetSerialNumber()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetSerialNumber"), [this] {
        CFrameBuffer* buffer = Buffer();
        QString text;
        // A board that cannot tell its number has none to show.
        return buffer && buffer->GetSerialNumber(&text) ? text : QString();
    });
}

QString CFrameBufferProxy::GetErrorMessage()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetErrorMessage"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? buffer->GetErrorMessage() : QString();
    });
}

void CFrameBufferProxy::SetErrorMessage(const QString& text)
{
    RunMember(this, ORVIA_FB_MEMBER("SetErrorMessage"), [&] {
        if (CFrameBuffer* buffer = Buffer())
            buffer->SetErrorMessage(text);
    });
}

bool CFrameBufferProxy::CanLoadMessage()
{
    return RunMember(this, ORVIA_FB_MEMBER("CanLoadMessage"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer && !PlaysNow(*buffer);
    });
}

bool CFrameBufferProxy::CanPlayMessage()
{
    return RunMember(this, ORVIA_FB_MEMBER("CanPlayMessage"), [this] {
        CFrameBuffer* buffer = Buffer();
        IFrameBufferHost* host = FrameBufferHost();
        if (!buffer || !host || !CanLoadMessage())
            return false;
        // The canvas view shows another buffer of the same document, and
        // both are SD: the two can run side by side on separate processors.
        const int32_t viewNumber = host->CurrentFrameBufferNumber();
        CFrameBuffer* shown = viewNumber < 0 ? nullptr : host->FindFrameBuffer(viewNumber);
        if (!shown || shown == buffer || shown->GetNumber() == buffer->GetNumber())
            return false;
        return shown->IsSD() && buffer->IsSD() && std::thread::hardware_concurrency() > 1;
    });
}

bool CFrameBufferProxy::ClearClip()
{
    return RunMember(this, ORVIA_FB_MEMBER("ClearClip"), [this] {
        CFrameBuffer* buffer = Buffer();
        if (!buffer)
            return false;
        buffer->ClearClip();
        return true;
    });
}

int32_t CFrameBufferProxy::GetPreload()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetPreload"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? buffer->GetPreloadedFrames() : 0;
    });
}

void CFrameBufferProxy::ReleasePause()
{
    RunMember(this, ORVIA_FB_MEMBER("ReleasePause"), [this] {
        if (CFrameBuffer* buffer = Buffer())
            buffer->ReleasePause(kReleaseBothPlayMaps);
    });
}

CDispatchObject* CFrameBufferProxy::GetResolution()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetResolution"), [this]() -> CDispatchObject* {
        CFrameBuffer* buffer = Buffer();
        if (!buffer)
            return nullptr;
        ::CS standard;
        buffer->GetResolution(&standard);
        return new CResolutionProxy(standard);
    });
}

CDispatchObject* CFrameBufferProxy::GetHardwareResolution()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetHardwareResolution"), [this]() -> CDispatchObject* {
        CFrameBuffer* buffer = Buffer();
        uint32_t word = 0;
        if (!buffer || !buffer->GetStandard(&word))
            return nullptr;
        return new CHardwareResolutionProxy(word);
    });
}

CDispatchObject* CFrameBufferProxy::GetOverlayLayer()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetOverlayLayer"), [this]() -> CDispatchObject* {
        CFrameBuffer* buffer = Buffer();
        if (!buffer || !buffer->HasOverlayLayer())
            return nullptr;
        return new COverlayLayerProxy(buffer, m_alive);
    });
}

HRESULT CFrameBufferProxy::DeletePBuffer()
{
    return RunMember(this, ORVIA_FB_MEMBER("DeletePBuffer"), [this]() -> HRESULT {
        CFrameBuffer* buffer = Buffer();
        return buffer ? static_cast<HRESULT>(buffer->DeletePBuffer()) : E_POINTER;
    });
}

HRESULT CFrameBufferProxy::SetTouchscreenById(int32_t screen)
{
    return RunMember(this, "CFrameBufferProxy::SetTouchscreenId",
                     EntryLine("CFrameBufferProxy::SetTouchscreenId", this, QStringLiteral(", screen:%1").arg(screen)),
                     [&]() -> HRESULT {
                         CFrameBuffer* buffer = Buffer();
                         return buffer ? buffer->SetTouchscreenId(screen) : E_POINTER;
                     });
}

CDispatchObject* CFrameBufferProxy::Effect(const QString& type, bool in)
{
    return RunMember(this, "CFrameBufferProxy::Effect",
                     EntryLine("CFrameBufferProxy::Effect", this,
                               QStringLiteral(",type:\"%1\",in:%2").arg(type).arg(in ? 1 : 0)),
                     [&]() -> CDispatchObject* {
                         CFrameBuffer* buffer = Buffer();
                         if (!buffer)
                             return nullptr;
                         if (type.compare(kDefaultEffect, Qt::CaseInsensitive) == 0)
                             return buffer->GetDefaultCutEffect(!in) ? CFBEffectProxy::ForDefault(*buffer, !in) : nullptr;
                         // Names are matched exactly ("Dissolve", "Static", "Push", ...).
                         IOutputCutEffectFactory* factory = Service<IOutputCutEffectFactory>();
                         std::unique_ptr<IOutputCutEffect> effect =
                             factory ? factory->CreateEffect(type, CFBEffectProxy::kNewEffectFrames, true) : nullptr;
                         return effect ? new CFBEffectProxy(std::move(effect), buffer) : nullptr;
                     });
}

int32_t CFrameBufferProxy::GetRenderOptions()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetRenderOptions"), [this] {
        const auto* output = dynamic_cast<CFrameBufferVirtual*>(Buffer());
        return output ? static_cast<int32_t>(output->GetOutputState()) : 0;
    });
}

void CFrameBufferProxy::SetRenderOptions(int32_t options)
{
    RunMember(this, "CFrameBufferProxy::SetRenderOptions",
              EntryLine("CFrameBufferProxy::SetRenderOptions", this, QString::asprintf(",Options:%d", options)), [&] {
                  // Only the virtual output keeps the word (bit 0 hides its window).
                  if (auto* output = dynamic_cast<CFrameBufferVirtual*>(Buffer()))
                      output->SetOutputState(static_cast<uint32_t>(options));
              });
}

bool CFrameBufferProxy::GetState(int32_t state, const Variant& value)
{
    return RunMember(this, "CFrameBufferProxy::GetState",
                     EntryLine("CFrameBufferProxy::GetState", this,
                               QString::asprintf(",state:%d,value:%p", state, static_cast<const void*>(value.ByRef()))),
                     [&] {
                         CFrameBuffer* buffer = Buffer();
                         Variant* target = value.IsByRef() ? value.ByRef() : nullptr;
                         if (!buffer || !target)
                             return false;
                         *target = Variant::FromI4(static_cast<int32_t>(buffer->GetOption(state)));
                         return true;
                     });
}

bool CFrameBufferProxy::SetState(int32_t state, int32_t value)
{
    return RunMember(this, "CFrameBufferProxy::SetState",
                     EntryLine("CFrameBufferProxy::SetState", this, QString::asprintf(",state:%d,value:%d", state, value)),
                     [&] {
                         CFrameBuffer* buffer = Buffer();
                         return buffer && buffer->SetOption(state, value);
                     });
}

bool CFrameBufferProxy::GetAntialiasOn()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetAntialiasOn"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer && buffer->GetAntialiasOn();
    });
}

void CFrameBufferProxy::SetAntialiasOn(bool on)
{
    RunMember(this, "CFrameBufferProxy::SetAntialiasOn",
              EntryLine("CFrameBufferProxy::SetAntialiasOn", this, QString::asprintf(",State:%d", on ? 1 : 0)), [&] {
                  if (CFrameBuffer* buffer = Buffer())
                      buffer->SetAntialiasOn(on);
              });
}

int32_t CFrameBufferProxy::GetAntialiasSamples()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetAntialiasSamples"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer ? buffer->GetAntialiasSamples() : 0;
    });
}

void CFrameBufferProxy::SetAntialiasSamples(int32_t samples)
{
    RunMember(this, "CFrameBufferProxy::SetAntialiasSamples",
              EntryLine("CFrameBufferProxy::SetAntialiasSamples", this, QString::asprintf(",Samples:%d", samples)),
              [&] {
                  if (CFrameBuffer* buffer = Buffer())
                      buffer->SetAntialiasSamples(samples);
              });
}

bool CFrameBufferProxy::GetAntialiasQuality()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetAntialiasQuality"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer && buffer->GetAntialiasQuality();
    });
}

void CFrameBufferProxy::SetAntialiasQuality(bool nicest)
{
    RunMember(this, "CFrameBufferProxy::SetAntialiasQuality",
              EntryLine("CFrameBufferProxy::SetAntialiasQuality", this, QString::asprintf(",Quality:%d", nicest ? 1 : 0)),
              [&] {
                  if (CFrameBuffer* buffer = Buffer())
                      buffer->SetAntialiasQuality(nicest);
              });
}

bool CFrameBufferProxy::GetInterlaced()
{
    return RunMember(this, ORVIA_FB_MEMBER("GetInterlaced"), [this] {
        CFrameBuffer* buffer = Buffer();
        return buffer && buffer->IsInterlaced();
    });
}

#undef ORVIA_FB_MEMBER

CDispatchObject* CFrameBufferProxy::GetSharedMemory()
{
    return RunMember(this, "CFrameBufferProxy::GetSharedMemory", EntryLine("CFrameBufferProxy::GetSharedMemory", this),
                     [&]() -> CDispatchObject* {
                         return Buffer() ? new CFrameBufferSharedMemoryProxy(this) : nullptr;
                     });
}

} // namespace orvia::automation
