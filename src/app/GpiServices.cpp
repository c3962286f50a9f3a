#include "app/GpiServices.h"

#include "app/GpiPauseWatch.h"
#include "devices/zarn/GlobalGpiControl.h"
#include "devices/zarn/ZarnHardware.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "events/gpi/GpiInputWatch.h"
#include "events/gpi/LinuxGpiDevice.h"
#include "output/hdboard/HdBoardGpiHardware.h"
#include "output/sdboard/SdBoardGpiHardware.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <utility>

namespace orvia {

namespace {

// The pin types the clocks ask for.
constexpr int32_t kNoPin = 0;
constexpr int32_t kInputType = 1;
constexpr int32_t kOutputType = 2;
// The renderer board's pin modes: this machine has no such board.
constexpr int32_t kNoBoardMode = -1;
// The lines of a pause's port.
constexpr int32_t kLinesPerPort = 8;

} // namespace

const QString CGpiServices::kDeviceValue = QStringLiteral("Generic GPI Device");
const QString CGpiServices::kSimulatedPinsValue = QStringLiteral("Simulated GPI Pins");

CGpiServices::CGpiServices(events::IGpiManagerHost* host, DeviceOpener opener)
    : m_host(host), m_opener(opener ? std::move(opener) : DeviceOpener(&events::OpenLinuxGpiDevice)),
      m_globalGpis([this] { return m_manager.get(); })
{
}

CGpiServices::~CGpiServices()
{
    {
        std::lock_guard lock(m_pauseWatchLock);
        m_pauseWatches.clear();
        m_zarnPauseWatches.clear();
    }
    m_watch.reset();
    if (Service<CDialogLEGpioMgr>() == m_manager.get()) {
        InstallService<CDialogLEGpioMgr>(nullptr);
    }
}

std::unique_ptr<events::IGpiInputDevice> CGpiServices::OpenConfiguredDevice() const
{
    const QString path = orvia::ServiceOrDefault<CRegistryStore>().GetString(CDialogLEGpioMgr::kConfigKey, kDeviceValue).trimmed();
    if (path.isEmpty()) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<events::IGpiInputDevice> device = m_opener(path.toStdString(), error);
    if (!device) {
        CLogger::Instance().Log(kDeviceErrorLevel, "Main", "%s", error.c_str());
    }
    return device;
}

void CGpiServices::AddSimulatedPins()
{
    const uint32_t pins = orvia::ServiceOrDefault<CRegistryStore>().GetDword(CDialogLEGpioMgr::kConfigKey, kSimulatedPinsValue, 0);
    if (pins == 0 || m_board.GetGenericDeviceCount() != 0) {
        return;
    }
    const int32_t count = static_cast<int32_t>(std::min<uint32_t>(pins, kLastInput));
    m_board.AddGenericDevice({count, -1, {}});
    CLogger::Instance().Log(1, "Main", "Simulated GPI board: one generic device of %d pins", count);
}

void CGpiServices::SetSdBoardList(SdBoardList boards)
{
    if (auto* sd = dynamic_cast<CSdBoardGpiHardware*>(m_sdHardware.get()))
        sd->SetBoards(boards);
    m_sdBoards = std::move(boards);
}

bool CGpiServices::Exists() const
{
    return m_manager != nullptr;
}

bool CGpiServices::Create(int32_t)
{
    if (m_manager) {
        return true;
    }
    m_device = OpenConfiguredDevice();
    if (!m_device) {
        AddSimulatedPins();
    }
    events::IGpiHardware* hardware = m_device ? static_cast<events::IGpiHardware*>(m_device.get()) : &m_board;
    if (CHdBoardGpiHardware::HasBoards()) {
        m_hdHardware = std::make_unique<CHdBoardGpiHardware>(*hardware);
        hardware = m_hdHardware.get();
        CLogger::Instance().Log(1, "Main", "HD board GPIs through the HD board driver");
    }
    if (m_sdBoards && !m_sdBoards().empty()) {
        m_sdHardware = std::make_unique<CSdBoardGpiHardware>(*hardware, m_sdBoards);
        hardware = m_sdHardware.get();
        CLogger::Instance().Log(1, "Main", "SD board GPIs through the SD board library");
    }
    m_manager = std::make_unique<CDialogLEGpioMgr>(hardware, m_host);
    InstallService<CDialogLEGpioMgr>(m_manager.get());
    if (m_device) {
        m_watch = std::make_unique<events::GpiInputWatch>(*m_device, m_manager->GetReceiver());
    }
    return true;
}

bool CGpiServices::TriggerGpi(int32_t number)
{
    // The input message of GPI `number`, as a board's pin sends it; the
    // manager answers each of its 64 (1 for every one), a number outside
    // them is no input.
    if (!m_manager || number < kFirstInput || number > kLastInput) {
        return false;
    }
    intptr_t answer = 0;
    const uint32_t message = msg::UWM_GPI_BOARD_INPUT_FIRST + static_cast<uint32_t>(number - kFirstInput);
    return SendMessage(m_manager->GetReceiver(), message, 0, 0, nullptr, kInfinite, &answer) && answer != 0;
}

int32_t CGpiServices::TriggerGpo(int32_t number, int32_t mode)
{
    return m_manager ? m_manager->DrivePin(number, mode) : 0;
}

bool CGpiServices::IsActionPin(int32_t gpi) const
{
    const CGPIPin* pin = m_manager ? m_manager->FindPin(gpi) : nullptr;
    return pin && (pin->operation == kGpiSqueezeback || pin->operation == kGpiClockTimerAction);
}

void CGpiServices::ReadPin(int32_t gpi)
{
    // A GPI action pause carries out the pin's action and ends.
    if (m_manager && m_manager->FindPin(gpi)) {
        m_manager->TriggerPin(gpi, 0, 0);
    }
}

bool CGpiServices::ArmPause(int32_t gpi)
{
    CGPIPin* pin = m_manager ? m_manager->FindPin(gpi) : nullptr;
    if (!pin) {
        return false;
    }
    GetPinPauseEvent(*pin);
    return true;
}

bool CGpiServices::IsPauseSignalled(int32_t gpi) const
{
    const CGPIPin* pin = m_manager ? m_manager->FindPin(gpi) : nullptr;
    return pin && IsPinPauseReleased(*pin);
}

CGPIPin* CGpiServices::FindPausePin(int32_t port, int32_t line) const
{
    if (!m_manager || port < 0 || line < 0 || line >= kLinesPerPort) {
        return nullptr;
    }
    return m_manager->FindPin(port * kLinesPerPort + line + 1);
}

void CGpiServices::SetZarnHardware(devices::CZarnHardware* zarn)
{
    std::map<int32_t, std::unique_ptr<CGpiPauseWatch>> ended;
    {
        std::lock_guard lock(m_pauseWatchLock);
        ended.swap(m_zarnPauseWatches);
        m_zarn = zarn;
    }
}

bool CGpiServices::IsZarnPauseGpi(int32_t port, int32_t line) const
{
    if (!m_zarn || port < 0 || line < 0 || line >= kLinesPerPort)
        return false;
    return m_zarn->IsGPIConfigured(port * kLinesPerPort + line + 1);
}

bool CGpiServices::IsEnabled() const
{
    if (m_zarn && !m_zarn->IsClosed())
        return true;
    return m_manager && m_manager->GetTotalPinCount() > 0;
}

int32_t CGpiServices::GetGpiMode(int32_t port, int32_t line) const
{
    if (IsZarnPauseGpi(port, line))
        return m_zarn->GetGPIDirection(port * kLinesPerPort + line + 1);
    const CGPIPin* pin = FindPausePin(port, line);
    if (!pin) {
        return kModeNone;
    }
    return pin->IsOutput() ? kModeOutput : kModeInput;
}

bool CGpiServices::ArmGpiInput(int32_t port, int32_t line, std::function<void()> onInput)
{
    if (IsZarnPauseGpi(port, line)) {
        ThreadEvent* event = m_zarn->WaitForGPIInput(port, line);
        if (!event)
            return false;
        auto watch = std::make_unique<CGpiPauseWatch>([event](uint32_t ms) { return event->Wait(ms); },
                                                      std::move(onInput));
        std::unique_ptr<CGpiPauseWatch> replaced;
        std::lock_guard lock(m_pauseWatchLock);
        replaced = std::exchange(m_zarnPauseWatches[port * kLinesPerPort + line + 1], std::move(watch));
        return true;
    }
    CGPIPin* pin = FindPausePin(port, line);
    if (!pin || pin->IsOutput()) {
        return false;
    }
    // Armed before the watch starts: an input from now on ends the pause.
    std::shared_ptr<GpiPauseEvent> event = GetPinPauseEvent(*pin);
    auto watch = std::make_unique<CGpiPauseWatch>(std::move(event), std::move(onInput));
    std::unique_ptr<CGpiPauseWatch> replaced;
    {
        std::lock_guard lock(m_pauseWatchLock);
        replaced = std::exchange(m_pauseWatches[pin->number], std::move(watch));
    }
    return true;
}

void CGpiServices::DisarmGpiInput(int32_t port, int32_t line)
{
    if (port >= 0 && line >= 0 && line < kLinesPerPort) {
        std::unique_ptr<CGpiPauseWatch> ended;
        std::lock_guard lock(m_pauseWatchLock);
        const auto found = m_zarnPauseWatches.find(port * kLinesPerPort + line + 1);
        if (found != m_zarnPauseWatches.end()) {
            ended = std::move(found->second);
            m_zarnPauseWatches.erase(found);
        }
    }
    const CGPIPin* pin = FindPausePin(port, line);
    if (!pin) {
        return;
    }
    std::unique_ptr<CGpiPauseWatch> ended;
    {
        std::lock_guard lock(m_pauseWatchLock);
        const auto found = m_pauseWatches.find(pin->number);
        if (found == m_pauseWatches.end()) {
            return;
        }
        ended = std::move(found->second);
        m_pauseWatches.erase(found);
    }
}

bool CGpiServices::SendGpiOutput(int32_t port, int32_t line, int32_t value, int32_t on, int32_t off)
{
    if (IsZarnPauseGpi(port, line))
        return m_zarn->GetGPIDirection(port * kLinesPerPort + line + 1) == devices::CZarnHardware::kGpiOutput &&
               m_zarn->GPIOutput(port, line, value, on, off);
    // A pause on an output pin pulses it for the pin's own pulse width.
    const CGPIPin* pin = FindPausePin(port, line);
    return pin && pin->IsOutput() && m_manager->DrivePin(pin->number, CGPIPin::kPulse) != CGPIPin::kNotDriven;
}

bool CGpiServices::IsAssignedToGlobalAction(int32_t gpiNumber) const
{
    if (HasGlobalAssignment(gpiNumber))
        return true;
    // The Zarn boards' own global GPIs, while they are switched on.
    const auto* boards = Service<devices::CGlobalGpiControl>();
    return boards && boards->AreOn() && boards->Map().IsEnabled(gpiNumber) != 0;
}

int32_t CGpiServices::GetBoardPinMode(int32_t, int32_t) const
{
    return kNoBoardMode;
}

bool CGpiServices::IsBoardPinBusy(int32_t, int32_t) const
{
    return false;
}

uintptr_t CGpiServices::WaitForInput(int32_t, int32_t)
{
    return 0;
}

bool CGpiServices::HasGlobalAssignment(int32_t gpi) const
{
    return m_manager && m_manager->GetGlobalGPIMap().count(gpi) != 0;
}

bool CGpiServices::HasPin(int32_t gpi) const
{
    return m_manager && m_manager->FindPin(gpi) != nullptr;
}

int32_t CGpiServices::GetPinType(int32_t gpi) const
{
    const CGPIPin* pin = m_manager ? m_manager->FindPin(gpi) : nullptr;
    if (!pin) {
        return kNoPin;
    }
    return pin->IsOutput() ? kOutputType : kInputType;
}

void CGpiServices::AssignClockAction(int32_t gpi, int32_t action, CNode* node)
{
    if (!m_manager) {
        return;
    }
    auto record = std::make_shared<GpiClockAction>();
    record->action = action;
    record->node = node;
    if (node) {
        record->nodeAlive = node->GetLivenessToken();
    }
    record->allClocks = node == nullptr;
    m_manager->AssignPin(kGpiClockTimerAction, gpi, std::move(record), true);
}

void CGpiServices::ReleasePin(int32_t gpi)
{
    if (CGPIPin* pin = m_manager ? m_manager->FindPin(gpi) : nullptr) {
        pin->clockAction.reset();
        pin->SetOperation(kGpiUnassigned);
    }
}

bool CGpiServices::OperatePin(int32_t gpi)
{
    return m_manager && m_manager->DrivePin(gpi, CGPIPin::kPulse) == CGPIPin::kThreadStarted;
}

} // namespace orvia
