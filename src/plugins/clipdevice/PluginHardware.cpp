#include "plugins/clipdevice/PluginHardware.h"

#include "platform/dispatch/DispatchObject.h"
#include "plugins/host/OrviaPlugin.h"
#include "scene/primitive/ClipData.h"

#include <utility>

namespace orvia::plugins {

namespace {

constexpr uint16_t kPluginPropertyGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr int32_t kPluginStepForward = 1;
constexpr int32_t kPluginStepBack = -1;

// The call's own HRESULT, or the code of the failure the plug-in raised.
HRESULT PluginCallResult(HRESULT hr, const DispatchError& error)
{
    return hr == DISP_E_EXCEPTION ? error.code : hr;
}

} // namespace

std::unique_ptr<CPluginHardware> CPluginHardware::Attach(COrviaPlugin& plugin)
{
    CDispatchObject* control = plugin.GetObject(QStringLiteral("ClipControl"));
    if (!control)
        return nullptr;
    return std::make_unique<CPluginHardware>(control, plugin.GetTitle());
}

CPluginHardware::CPluginHardware(CDispatchObject* control, QString pluginTitle)
    : m_control(control), m_pluginTitle(std::move(pluginTitle))
{
}

CPluginHardware::~CPluginHardware()
{
    if (m_control)
        m_control->Release();
}

bool CPluginHardware::Has(const char* member) const
{
    std::vector<DISPID> ids;
    return m_control && m_control->GetIDsOfNames({QString::fromLatin1(member)}, &ids) >= 0;
}

std::optional<HRESULT> CPluginHardware::CallMethod(const char* member, std::vector<Variant> arguments, Variant* answer)
{
    if (!Has(member))
        return std::nullopt;
    DispatchError error;
    const HRESULT hr = m_control->InvokeByName(QString::fromLatin1(member), DISPATCH_METHOD, std::move(arguments),
                                               answer, &error);
    return PluginCallResult(hr, error);
}

bool CPluginHardware::Succeeds(const char* member, std::vector<Variant> arguments)
{
    const std::optional<HRESULT> hr = CallMethod(member, std::move(arguments));
    return hr && *hr >= 0;
}

std::optional<int32_t> CPluginHardware::GetNumber(const char* member) const
{
    if (!Has(member))
        return std::nullopt;
    Variant value;
    if (m_control->InvokeByName(QString::fromLatin1(member), kPluginPropertyGet, {}, &value) < 0)
        return std::nullopt;
    int32_t number = 0;
    if (value.Type() == VT_BSTR || value.ChangeTypeToI4(&number) < 0)
        return std::nullopt;
    return number;
}

bool CPluginHardware::PutNumber(const char* member, int32_t value)
{
    if (!Has(member))
        return false;
    const QString name = QString::fromLatin1(member);
    // A property put, or (for an object whose members are all methods) the
    // member called with the value.
    const HRESULT hr = m_control->InvokeByName(name, DISPATCH_PROPERTYPUT, {Variant::FromI4(value)}, nullptr);
    if (hr == DISP_E_MEMBERNOTFOUND)
        return m_control->InvokeByName(name, DISPATCH_METHOD, {Variant::FromI4(value)}, nullptr) >= 0;
    return hr >= 0;
}

void CPluginHardware::SelectPort(int32_t port)
{
    PutNumber("Device", port);
}

bool CPluginHardware::Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint,
                           int32_t outPoint, int32_t startOffset, int32_t keyDelay, int32_t audioDelay)
{
    if (!Has("Load"))
        return false;
    SelectPort(port);
    return Succeeds("Load", {Variant::FromString(QString::fromStdString(clipName)), Variant::FromI4(flags),
                             Variant::FromI4(inPoint), Variant::FromI4(outPoint), Variant::FromI4(startOffset),
                             Variant::FromI4(keyDelay), Variant::FromI4(audioDelay)});
}

bool CPluginHardware::Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop)
{
    if (!Has("Play"))
        return false;
    SelectPort(port);
    return Succeeds("Play", {Variant::FromI4(fromFrame), Variant::FromI4(toFrame), Variant::FromI4(playArgument),
                             Variant::FromBool(loop)});
}

bool CPluginHardware::PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument)
{
    if (!Has("PreRoll"))
        return false;
    SelectPort(port);
    return Succeeds("PreRoll", {Variant::FromI4(inPoint), Variant::FromI4(outPoint), Variant::FromI4(argument)});
}

bool CPluginHardware::Record(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument)
{
    if (!Has("Record"))
        return false;
    SelectPort(port);
    return Succeeds("Record", {Variant::FromI4(inPoint), Variant::FromI4(outPoint), Variant::FromI4(argument)});
}

bool CPluginHardware::Stop(int32_t port)
{
    if (!Has("Stop"))
        return false;
    SelectPort(port);
    return Succeeds("Stop", {});
}

bool CPluginHardware::Jog(int32_t port, int32_t speed)
{
    if (!Has("Jog"))
        return false;
    SelectPort(port);
    return Succeeds("Jog", {Variant::FromI4(speed)});
}

bool CPluginHardware::FastFwd(int32_t port)
{
    if (!Has("FastFwd"))
        return false;
    SelectPort(port);
    return Succeeds("FastFwd", {});
}

bool CPluginHardware::Rewind(int32_t port)
{
    if (!Has("Rewind"))
        return false;
    SelectPort(port);
    return Succeeds("Rewind", {});
}

bool CPluginHardware::StepForward(int32_t port)
{
    return Jog(port, kPluginStepForward);
}

bool CPluginHardware::StepBack(int32_t port)
{
    return Jog(port, kPluginStepBack);
}

bool CPluginHardware::GoTo(int32_t port, int32_t frame)
{
    if (!Has("TimeCode"))
        return false;
    SelectPort(port);
    PutNumber("TimeCode", frame);
    return true;
}

int32_t CPluginHardware::GetTimeCode(int32_t port)
{
    if (!Has("TimeCode"))
        return 0;
    SelectPort(port);
    return GetNumber("TimeCode").value_or(0);
}

bool CPluginHardware::Connected(int32_t port)
{
    if (!Has("Connected"))
        return false;
    SelectPort(port);
    return GetNumber("Connected").value_or(0) != 0;
}

bool CPluginHardware::Clear(int32_t port)
{
    if (!Has("Clear"))
        return false;
    if (port == kWholeDevice)
        return Succeeds("Clear", {});
    if (Has("ClearDevice"))
        return Succeeds("ClearDevice", {Variant::FromI4(port)});
    SelectPort(port);
    return Succeeds("Clear", {});
}

bool CPluginHardware::Browse(QString& clipPath)
{
    // The name goes by reference; a plug-in that cannot write a text
    // reference answers the chosen name instead.
    Variant name = Variant::FromString(clipPath);
    Variant answer;
    const std::optional<HRESULT> hr = CallMethod("Browse", {Variant::FromTypedByRef(&name)}, &answer);
    if (!hr)
        return false;
    if (*hr < 0) {
        clipPath.clear();
        return false;
    }
    clipPath = answer.Type() == VT_BSTR ? answer.String() : name.String();
    return true;
}

bool CPluginHardware::Configure(int32_t& port)
{
    if (!Has("Configure"))
        return false;
    SelectPort(port);
    if (!Succeeds("Configure", {}))
        return false;
    port = GetNumber("Device").value_or(0);
    return true;
}

QString CPluginHardware::ClipTitle() const
{
    if (Has("ClipTitle")) {
        Variant value;
        if (m_control->InvokeByName(QStringLiteral("ClipTitle"), kPluginPropertyGet, {}, &value) >= 0
            && value.Type() == VT_BSTR)
            return value.String();
    }
    return CAllHardware::ClipTitle();
}

int32_t CPluginHardware::GetDuration()
{
    return GetNumber("Duration").value_or(0);
}

int32_t CPluginHardware::GetTrimIn()
{
    return GetNumber("TrimIn").value_or(0);
}

int32_t CPluginHardware::GetTrimOut()
{
    if (const std::optional<int32_t> trimOut = GetNumber("TrimOut"))
        return *trimOut;
    return GetDuration() - 1;
}

bool CPluginHardware::GetLoop()
{
    return GetNumber("Loop").value_or(0) != 0;
}

bool CPluginHardware::SetLoopIn(int32_t frame)
{
    if (!Has("LoopIn"))
        return false;
    PutNumber("LoopIn", frame);
    return true;
}

bool CPluginHardware::CanBrowse()
{
    return Has("Browse");
}

bool CPluginHardware::CanPlayToEnd()
{
    return Has("Duration");
}

bool CPluginHardware::CanLoop()
{
    return Has("LoopIn");
}

bool CPluginHardware::CanClear()
{
    return Has("Clear");
}

bool CPluginHardware::CanConfigure()
{
    return Has("Configure");
}

HRESULT CPluginHardware::AddToTimeline()
{
    return CallMethod("TimelineAdd", {}).value_or(E_NOTIMPL);
}

HRESULT CPluginHardware::GetClipData(CClipData* clip)
{
    if (!clip)
        return E_INVALIDARG;
    if (!Has("GetClipData"))
        return E_NOTIMPL;
    Variant name = Variant::FromString(QString::fromStdString(clip->GetClipName()));
    Variant port = Variant::FromI4(clip->GetPort());
    Variant flags = Variant::FromI4(0);
    Variant duration = Variant::FromI4(clip->GetDuration());
    Variant inPoint = Variant::FromI4(clip->GetInPoint());
    Variant outPoint = Variant::FromI4(clip->GetOutPoint());
    Variant keyDelay = Variant::FromI4(clip->GetKeyDelay());
    Variant audioDelay = Variant::FromI4(clip->GetAudioDelay());
    Variant loopFrame = Variant::FromI4(clip->GetLoopFrame());
    Variant answer;
    const HRESULT hr = CallMethod("GetClipData",
                                  {Variant::FromTypedByRef(&name), Variant::FromTypedByRef(&port),
                                   Variant::FromTypedByRef(&flags), Variant::FromTypedByRef(&duration),
                                   Variant::FromTypedByRef(&inPoint), Variant::FromTypedByRef(&outPoint),
                                   Variant::FromTypedByRef(&keyDelay), Variant::FromTypedByRef(&audioDelay),
                                   Variant::FromTypedByRef(&loopFrame)},
                                  &answer)
                           .value_or(E_NOTIMPL);
    if (hr < 0)
        return hr;
    const QString clipName = answer.Type() == VT_BSTR ? answer.String() : name.String();
    clip->SetClipName(clipName.toStdString());
    clip->SetDeviceName(m_pluginTitle.toStdString());
    clip->SetClip(static_cast<int32_t>(port.Int64()), clip->GetDeviceLabel(), static_cast<int32_t>(inPoint.Int64()),
                  static_cast<int32_t>(outPoint.Int64()), static_cast<int32_t>(duration.Int64()));
    clip->SetKeyDelay(static_cast<int32_t>(keyDelay.Int64()));
    clip->SetAudioDelay(static_cast<int32_t>(audioDelay.Int64()));
    clip->SetLoopFrame(static_cast<int32_t>(loopFrame.Int64()));
    clip->SetFlags(static_cast<uint32_t>(flags.Int64()), true);
    return hr;
}

HRESULT CPluginHardware::SetClipData(const CClipData* clip)
{
    if (!clip)
        return E_INVALIDARG;
    return CallMethod("SetClipData",
                      {Variant::FromString(QString::fromStdString(clip->GetClipName())), Variant::FromI4(clip->GetPort()),
                       Variant::FromI4(static_cast<int32_t>(clip->GetFlags())), Variant::FromI4(clip->GetDuration()),
                       Variant::FromI4(clip->GetInPoint()), Variant::FromI4(clip->GetOutPoint()),
                       Variant::FromI4(clip->GetKeyDelay()), Variant::FromI4(clip->GetAudioDelay()),
                       Variant::FromI4(clip->GetLoopFrame())})
        .value_or(E_NOTIMPL);
}

int32_t CPluginHardware::GetDevice(int32_t port)
{
    (void)port;
    return GetNumber("Device").value_or(0);
}

} // namespace orvia::plugins
