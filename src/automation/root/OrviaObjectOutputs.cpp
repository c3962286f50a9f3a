// The root object's output-channel members: which frame buffer is current,
// how many channels there are, whether one plays and when its next frame
// comes, the channel keyer switches, GPI inputs and GPO outputs, clip
// devices and the stereo camera defaults.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ActiveCanvasProxy.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/appproxies/WindowsGLProxy.h"
#include "automation/appproxies/SceneProxies.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/OutputChannelHost.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/ports/OutputGpiManager.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"

#include <array>
#include <cstring>

namespace orvia::automation {

namespace {

// The frame-buffer numbers the role table covers.
constexpr int32_t kRoleTableSize = 8;
// ActiveFrameBuffer and SetupChannel take the channels 1 to 4.
constexpr int32_t kFirstChannel = 1;
constexpr int32_t kLastChannel = 4;
// The GPI numbers the GPI manager answers.
constexpr int32_t kFirstGpi = 1;
constexpr int32_t kLastGpi = 64;
// The context types GL takes: the thread's current one, the renderer
// hardware and the host OpenGL driver.
constexpr int32_t kGLCurrentType = -1;
constexpr int32_t kGLRendererType = 1;
constexpr int32_t kGLHostType = 2;

// One keyer switch of SetupChannel: its keyword (compared over its own
// length), the frame-buffer options for on and off, and its stored field.
struct ChannelSwitch
{
    const char* keyword;
    int32_t optionOn;
    int32_t optionOff;
    bool ChannelSetup::*field;
    bool storedInverted;
};

constexpr std::array<ChannelSwitch, 4> kChannelSwitches{{
    {"Keyer", 3, 2, &ChannelSetup::keyerOff, true},
    {"KeyEnable", 0, 1, &ChannelSetup::keyEnable, false},
    {"ShapeEnable", 19, 20, &ChannelSetup::shapeEnable, false},
    {"AncillaryData", 6, 7, &ChannelSetup::ancillaryData, false},
}};

CFrameBuffer* FrameBufferNumbered(int32_t number)
{
    IFrameBufferHost* host = FrameBufferHost();
    return host ? host->FindFrameBuffer(number) : nullptr;
}

bool IsOutputChannelRole(int32_t role)
{
    const int32_t plain = role & ~kRoleDownstream;
    return plain == kRoleAir || plain == kRole3D || plain == kRole3DLeft;
}

// The switch whose keyword `parameter` begins with (letter case counts).
const ChannelSwitch* SwitchOf(const QByteArray& parameter)
{
    for (const ChannelSwitch& entry : kChannelSwitches) {
        if (parameter.startsWith(entry.keyword))
            return &entry;
    }
    return nullptr;
}

bool IsIntegerKind(VARTYPE type)
{
    return type == VT_I2 || type == VT_I4 || type == VT_I1 || type == VT_UI1 || type == VT_UI2 || type == VT_UI4;
}

// The GPO mode of TriggerGPO's second argument: 0, 1 or 2 from an integer, else pulse.
int32_t GpoMode(const Variant& mode)
{
    if (!IsIntegerKind(mode.Type()))
        return IOutputGpiManager::kGpoPulse;
    const int64_t value = mode.Int64();
    return value >= IOutputGpiManager::kGpoPulse && value <= IOutputGpiManager::kGpoActive
               ? static_cast<int32_t>(value)
               : IOutputGpiManager::kGpoPulse;
}

IOutputGpiManager* GpiManager()
{
    IOutputGpiManager* gpi = Service<IOutputGpiManager>();
    return gpi && gpi->Exists() ? gpi : nullptr;
}

QString OutputArgText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

} // namespace

int32_t COrviaObject::GetActiveFrameBuffer()
{
    return RunMember(this, "COrviaObject::GetActiveFrameBuffer",
                     EntryLine("COrviaObject::GetActiveFrameBuffer", this,
                               QStringLiteral(",ctx=") + m_context),
                     []() -> int32_t {
                         IFrameBufferHost* host = FrameBufferHost();
                         const int32_t number = host ? host->CurrentFrameBufferNumber() : -1;
                         return number < 0 ? 0 : number;
                     });
}

void COrviaObject::SetActiveFrameBuffer(int32_t number)
{
    RunMember(this, "COrviaObject::SetActiveFrameBuffer",
              EntryLine("COrviaObject::SetActiveFrameBuffer", this, QString::asprintf(",iFB=%d", number)), [&] {
                  if (number < kFirstChannel || number > kLastChannel)
                      return;
                  if (IOutputChannelHost* host = OutputChannelHost())
                      host->SelectFrameBuffer(number);
              });
}

int32_t COrviaObject::GetFrameBuffers()
{
    return RunMember(this, "COrviaObject::GetFrameBuffers",
                     EntryLine("COrviaObject::GetFrameBuffers", this, QStringLiteral(",ctx=") + m_context),
                     []() -> int32_t {
                         IOutputChannelHost* host = OutputChannelHost();
                         if (!host)
                             return 0;
                         int32_t channels = 0;
                         for (int32_t number = 0; number < kRoleTableSize; ++number) {
                             if (IsOutputChannelRole(host->FrameBufferRole(number)) && FrameBufferNumbered(number))
                                 ++channels;
                         }
                         return channels;
                     });
}

CDispatchObject* COrviaObject::FrameBufferScene(int32_t number)
{
    return RunMember(this, "COrviaObject::FrameBufferScene",
                     EntryLine("COrviaObject::FrameBufferScene", this, QString::asprintf(",frameBuffer=%d", number)),
                     [&]() -> CDispatchObject* {
                         CFrameBuffer* buffer = FrameBufferNumbered(number);
                         CSceneGraph* scene = buffer ? buffer->GetScene() : nullptr;
                         return scene ? NewSceneProxy(scene) : nullptr;
                     });
}

bool COrviaObject::ReleasePause()
{
    return RunMember(this, "COrviaObject::ReleasePause", EntryLine("COrviaObject::ReleasePause", this), [] {
        IOutputChannelHost* host = OutputChannelHost();
        return host && host->ReleaseAllPauses();
    });
}

namespace {

// The first virtual output among frame buffers 1 to the highest number.
CFrameBufferVirtual* FirstVirtualOutput()
{
    IOutputChannelHost* host = OutputChannelHost();
    const int32_t highest = host ? host->HighestFrameBufferNumber() : -1;
    for (int32_t number = 1; number <= highest; ++number) {
        if (auto* output = dynamic_cast<CFrameBufferVirtual*>(FrameBufferNumbered(number)))
            return output;
    }
    return nullptr;
}

} // namespace

bool COrviaObject::GetVirtualOutputState()
{
    return RunMember(this, "COrviaObject::GetVirtualOutputState",
                     EntryLine("COrviaObject::GetVirtualOutputState", this), [] {
                         const CFrameBufferVirtual* output = FirstVirtualOutput();
                         return output && !output->IsHidden();
                     });
}

void COrviaObject::SetVirtualOutputState(bool shown)
{
    RunMember(this, "COrviaObject::SetVirtualOutputState",
              EntryLine("COrviaObject::SetVirtualOutputState", this, QString::asprintf(",State=%d", shown ? 1 : 0)),
              [&] {
                  if (CFrameBufferVirtual* output = FirstVirtualOutput())
                      output->SetHidden(!shown);
              });
}

bool COrviaObject::FrameBufferPlaying(int32_t number)
{
    return RunMember(this, "COrviaObject::FrameBufferPlaying",
                     EntryLine("COrviaObject::FrameBufferPlaying", this, QString::asprintf(",frameBuffer=%d", number)),
                     [&] {
                         const CFrameBuffer* buffer = FrameBufferNumbered(number);
                         return buffer && buffer->IsPlaying();
                     });
}

bool COrviaObject::FrameBufferPlayingHw(int32_t number)
{
    return RunMember(this, "COrviaObject::FrameBufferPlayingHw",
                     EntryLine("COrviaObject::FrameBufferPlayingHw", this, QString::asprintf(",iFB=%d", number)),
                     [&] {
                         IOutputChannelHost* host = OutputChannelHost();
                         return FrameBufferNumbered(number) && host && host->IsHardwarePlaying(number);
                     });
}

int32_t COrviaObject::WaitForNextFrame(int32_t number)
{
    return RunMember(this, "COrviaObject::WaitForNextFrame",
                     EntryLine("COrviaObject::WaitForNextFrame", this, QString::asprintf(",iFB=%d", number)),
                     [&]() -> int32_t {
                         IOutputChannelHost* host = OutputChannelHost();
                         // Off hardware play the answer comes at once: nothing
                         // would ever wake the wait.
                         if (!FrameBufferNumbered(number) || !host || !host->IsHardwarePlaying(number))
                             return -1;
                         return host->WaitForNextFrame(number);
                     });
}

bool COrviaObject::SetupChannel(int32_t channel, const QByteArray& parameter, int32_t value)
{
    return RunMember(this, "COrviaObject::SetupChannel",
                     EntryLine("COrviaObject::SetupChannel", this,
                               QString::asprintf(",iChannel=%d,tParameter=\"%s\",iValue=%d", channel,
                                                 parameter.constData(), value)),
                     [&] {
                         IOutputChannelHost* host = OutputChannelHost();
                         ChannelSetup setup;
                         if (!host || channel < kFirstChannel || channel > kLastChannel
                             || !host->LoadChannelSetup(channel, &setup))
                             return false;
                         const ChannelSwitch* entry = SwitchOf(parameter);
                         CFrameBuffer* buffer = entry ? FrameBufferNumbered(channel) : nullptr;
                         if (!buffer)
                             return false;
                         const bool on = (value & 1) != 0;
                         if (!buffer->SetOption(on ? entry->optionOn : entry->optionOff, 0))
                             return false;
                         setup.*(entry->field) = entry->storedInverted ? !on : on;
                         host->StoreChannelSetup(channel, setup);
                         return true;
                     });
}

bool COrviaObject::TriggerGPI(int32_t number)
{
    return RunMember(this, "COrviaObject::TriggerGPI",
                     EntryLine("COrviaObject::TriggerGPI", this, QString::asprintf(",iGPI=%d", number)), [&] {
                         IOutputGpiManager* gpi = GpiManager();
                         return gpi && number >= kFirstGpi && number <= kLastGpi && gpi->TriggerGpi(number);
                     });
}

int32_t COrviaObject::TriggerGPO(const Variant& outputs, const Variant& mode)
{
    return RunMember(this, "COrviaObject::TriggerGPO",
                     EntryLine("COrviaObject::TriggerGPO", this,
                               QStringLiteral(",varGPO=\"") + OutputArgText(outputs) + QStringLiteral("\"")),
                     [&]() -> int32_t {
                         IOutputGpiManager* gpi = GpiManager();
                         if (!gpi || outputs.Type() == VT_EMPTY || outputs.Type() == VT_ERROR)
                             return 0;
                         std::vector<int32_t> numbers;
                         if (IsIntegerKind(outputs.Type())) {
                             numbers.push_back(static_cast<int32_t>(outputs.Int64()));
                         } else {
                             Variant plain;
                             const HRESULT deref = outputs.CopyDeref(&plain);
                             if (Failed(deref))
                                 throw CDispatchException(deref, QString());
                             const HRESULT hr = VariantToIntArray(plain, &numbers, -1);
                             if (Failed(hr))
                                 throw CDispatchException(hr, QString());
                         }
                         const int32_t how = GpoMode(mode);
                         int32_t started = 0;
                         for (int32_t number : numbers) {
                             if (gpi->TriggerGpo(number, how) == IOutputGpiManager::kGpoStarted)
                                 ++started;
                         }
                         return started;
                     });
}

bool COrviaObject::IsDeviceAvailable(const QByteArray& name)
{
    return RunMember(this, "COrviaObject::IsDeviceAvailable",
                     EntryLine("COrviaObject::IsDeviceAvailable", this,
                               QString::asprintf(",zDeviceName=\"%s\"", name.constData())),
                     [] {
                         // No clip device exists on this system: the clip
                         // servers and their boards are not on Linux machines.
                         return false;
                     });
}

CDispatchObject* COrviaObject::GetActiveCanvas()
{
    return RunMember(this, "COrviaObject::GetActiveCanvas",
                     EntryLine("COrviaObject::GetActiveCanvas", this, QStringLiteral(",ctx=") + m_context),
                     [&]() -> CDispatchObject* {
                         CActiveCanvasProxyList* list = ActiveCanvasProxies();
                         return list && list->View() ? new CActiveCanvasProxy(this) : nullptr;
                     });
}

CDispatchObject* COrviaObject::GetGL(int32_t contextType)
{
    return RunMember(this, "COrviaObject::GetGL",
                     EntryLine("COrviaObject::GetGL", this, QString::asprintf(",context=%d", contextType)),
                     [&]() -> CDispatchObject* {
                         if (contextType != kGLCurrentType && contextType != kGLRendererType
                             && contextType != kGLHostType)
                             return nullptr;
                         return new CWindowsGLProxy(contextType);
                     });
}

float COrviaObject::GetConvergence()
{
    return RunMember(this, "COrviaObject::GetConvergence", EntryLine("COrviaObject::GetConvergence", this), [] {
        return static_cast<float>(CCameraPrimitive::GetDefaultConvergence());
    });
}

void COrviaObject::SetConvergence(float value)
{
    RunMember(this, "COrviaObject::SetConvergence",
              EntryLine("COrviaObject::SetConvergence", this, QString::asprintf(",f=\"%f\"", value)),
              [&] { CCameraPrimitive::SetDefaultConvergence(value); });
}

float COrviaObject::GetInterocularDistance()
{
    return RunMember(this, "COrviaObject::GetInterocularDistance",
                     EntryLine("COrviaObject::GetInterocularDistance", this),
                     [] { return static_cast<float>(CCameraPrimitive::GetDefaultInterocularDistance()); });
}

void COrviaObject::SetInterocularDistance(float value)
{
    RunMember(this, "COrviaObject::SetInterocularDistance",
              EntryLine("COrviaObject::SetInterocularDistance", this, QString::asprintf(",f=\"%f\"", value)),
              [&] { CCameraPrimitive::SetDefaultInterocularDistance(value); });
}

} // namespace orvia::automation
