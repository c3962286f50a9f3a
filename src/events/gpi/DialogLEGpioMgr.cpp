#include "events/gpi/DialogLEGpioMgr.h"

#include "events/gpi/GPI.h"
#include "events/gpi/GPIGeneric.h"
#include "events/gpi/GPIKor.h"
#include "events/gpi/GPI_SHD.h"
#include "events/gpi/GpiHardware.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/safety/LivenessToken.h"
#include "scene/ports/PluginEvents.h"

#include <pthread.h>

namespace {

constexpr const char* kChannel = "Main";
constexpr int32_t kGpiInputEvent = 42;
constexpr int32_t kHdWordBits = 16;
// How long a line thread waits on its event before it checks its run flag.
constexpr uint32_t kLineWaitMillis = 100;
// UWM_GPI_GENERIC_INPUT's lParam: the pin index above the state's bit.
constexpr int kGenericStateBits = 1;
constexpr intptr_t kGenericStateMask = 1;

// A whole decimal number with leading blanks and one sign; empty otherwise.
std::optional<int32_t> WholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || text.endsWith(QLatin1Char(' '))) {
        return std::nullopt;
    }
    bool ok = false;
    const int32_t value = trimmed.toInt(&ok, 10);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

} // namespace

const QString CDialogLEGpioMgr::kConfigKey = QStringLiteral("ZarnLE Config");

CDialogLEGpioMgr::CDialogLEGpioMgr(orvia::events::IGpiHardware* hardware, orvia::events::IGpiManagerHost* host)
    : m_hardware(hardware), m_host(host),
      m_receiver([this](uint32_t msg, uintptr_t w, intptr_t l, std::unique_ptr<orvia::MessagePayload>) {
          return OnMessage(msg, w, l);
      })
{
    CreateDevices();
    if (PersistBankSettings(true)) {
        PersistBankSettings(false);
    }
    StartHdLines();
    PersistAssignments(true);
}

CDialogLEGpioMgr::~CDialogLEGpioMgr()
{
    // A board input after this finds no receiver; the boards' channels
    // stop their reports when they close.
    m_receiver.Detach();
    PersistAssignments(false);
    StopHdLines();
    m_globals.clear();
    m_devices.clear();
}

void CDialogLEGpioMgr::CreateDevices()
{
    if (!m_hardware) {
        return;
    }
    uint16_t number = 1;
    const std::vector<int32_t> boards = m_hardware->GetSdBoardNumbers();
    for (size_t i = 0; i < boards.size(); ++i) {
        auto device = std::make_unique<CGPIKor>(static_cast<int32_t>(i), boards[i], *m_hardware);
        RegisterBoardInputs(boards[i], number);
        number = device->NumberPins(number);
        m_devices.push_back(std::move(device));
    }
    for (int32_t index = 0; index < m_hardware->GetGenericDeviceCount(); ++index) {
        auto device = std::make_unique<CGPIGeneric>(index, *m_hardware, m_defaultHigh);
        number = device->NumberPins(number);
        m_hardware->ConfigureGeneric(index, device->GetControlConfig());
        m_devices.push_back(std::move(device));
    }
    const std::vector<int32_t> frameBuffers = m_hardware->GetHdFrameBuffers();
    for (size_t i = 0; i < frameBuffers.size(); ++i) {
        auto device = std::make_unique<CGPI_SHD>(static_cast<int32_t>(i), frameBuffers[i], *m_hardware);
        number = device->NumberPins(number);
        m_devices.push_back(std::move(device));
    }
}

void CDialogLEGpioMgr::RegisterBoardInputs(int32_t board, int32_t firstNumber)
{
    // Pin p of the board is GPI firstNumber + p: its input message is posted
    // from the library's thread to the manager's.
    const orvia::ReceiverRef receiver = m_receiver.Ref();
    const bool registered = m_hardware->RegisterSdBoardInputs(board, [receiver, firstNumber](uint32_t pins) {
        for (int32_t pin = 0; pin < CGPIKor::kPinCount; ++pin) {
            const int32_t offset = firstNumber - 1 + pin;
            const uint32_t message = orvia::msg::UWM_GPI_BOARD_INPUT_FIRST + static_cast<uint32_t>(offset);
            if ((pins & (1u << pin)) != 0 && message <= orvia::msg::UWM_GPI_BOARD_INPUT_LAST)
                orvia::PostMessage(receiver, message, 0, 0);
        }
    });
    if (!registered)
        CLogger::Instance().Log(kLogAssignLevel, kChannel, "Board %d: its GPI inputs are not reported", board);
}

void CDialogLEGpioMgr::StartHdLines()
{
    if (!m_hardware) {
        return;
    }
    const int32_t boards = static_cast<int32_t>(m_hardware->GetHdFrameBuffers().size());
    for (int32_t line = 0; line < std::min(boards, kMaxHdLines); ++line) {
        HdLine& hd = m_lines[static_cast<size_t>(line)];
        hd.run.store(true);
        if (!m_hardware->OpenHdLine(line)) {
            hd.run.store(false);
            continue;
        }
        hd.thread = std::thread([this, line] { RunHdLine(line); });
    }
}

void CDialogLEGpioMgr::StopHdLines()
{
    for (int32_t line = 0; line < kMaxHdLines; ++line) {
        HdLine& hd = m_lines[static_cast<size_t>(line)];
        hd.run.store(false);
        if (hd.thread.joinable()) {
            m_hardware->WakeHdLine(line);
            hd.thread.join();
        }
    }
}

void CDialogLEGpioMgr::RunHdLine(int32_t line)
{
    pthread_setname_np(pthread_self(), "orvia-hd-gpi");
    HdLine& hd = m_lines[static_cast<size_t>(line)];
    const orvia::ReceiverRef receiver = m_receiver.Ref();
    while (hd.run.load()) {
        if (!m_hardware->WaitHdLine(line, kLineWaitMillis) || !hd.run.load()) {
            continue;
        }
        uint16_t word = 0xFFFF;
        if (m_hardware->ReadHdInputs(line, word)) {
            orvia::PostMessage(receiver, orvia::msg::UWM_GPI_HD_WORD, static_cast<uintptr_t>(line), word);
        }
    }
}

intptr_t CDialogLEGpioMgr::OnMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    if (msg >= orvia::msg::UWM_GPI_BOARD_INPUT_FIRST && msg <= orvia::msg::UWM_GPI_BOARD_INPUT_LAST) {
        // Each of the 64 inputs is taken, with or without a pin behind it.
        OnGPIInput(static_cast<int32_t>(msg - orvia::msg::UWM_GPI_BOARD_INPUT_FIRST + 1), wParam, lParam, nullptr);
        return 1;
    }
    if (msg == orvia::msg::UWM_GPI_HD_WORD) {
        return OnHDGPIWord(wParam, lParam);
    }
    if (msg == orvia::msg::UWM_GPI_GENERIC_INPUT) {
        OnGenericGPIEvent(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam >> kGenericStateBits),
                          static_cast<int32_t>(lParam & kGenericStateMask));
    }
    return 0;
}

bool CDialogLEGpioMgr::PostGenericInput(const orvia::ReceiverRef& receiver, int32_t deviceIndex, int32_t pinIndex,
                                        int32_t state)
{
    if (deviceIndex < 0 || pinIndex < 0) {
        return false;
    }
    const intptr_t packed = (static_cast<intptr_t>(pinIndex) << kGenericStateBits) | (state != 0 ? 1 : 0);
    return orvia::PostMessage(receiver, orvia::msg::UWM_GPI_GENERIC_INPUT, static_cast<uintptr_t>(deviceIndex),
                              packed);
}

CGPI* CDialogLEGpioMgr::GetGPI(int32_t index) const
{
    return index >= 0 && index < GetGPICount() ? m_devices[static_cast<size_t>(index)].get() : nullptr;
}

int32_t CDialogLEGpioMgr::GetTotalPinCount() const
{
    int32_t total = 0;
    for (const auto& device : m_devices) {
        total += device->GetPinCount();
    }
    return total;
}

CGPIPin* CDialogLEGpioMgr::FindPin(int32_t number) const
{
    if (number <= 0 || number >= CGPIPin::kUnnumbered) {
        return nullptr;
    }
    for (const auto& device : m_devices) {
        if (CGPIPin* pin = device->FindPin(static_cast<uint16_t>(number))) {
            return pin;
        }
    }
    return nullptr;
}

CGPI* CDialogLEGpioMgr::FindDeviceByName(const QString& name) const
{
    for (const auto& device : m_devices) {
        if (device->GetName() == name) {
            return device.get();
        }
    }
    return nullptr;
}

CGPIGeneric* CDialogLEGpioMgr::FindBankDevice(int32_t deviceIndex) const
{
    for (const auto& device : m_devices) {
        auto* generic = dynamic_cast<CGPIGeneric*>(device.get());
        if (generic && generic->GetDeviceIndex() == deviceIndex) {
            return generic;
        }
    }
    return nullptr;
}

QString CDialogLEGpioMgr::GetAssignmentText(int32_t index) const
{
    const int32_t number = index + 1;
    const CGPIPin* pin = FindPin(number);
    if (!pin) {
        return QStringLiteral("GPI %1: This GPI is not available.").arg(number);
    }
    switch (pin->operation) {
    case kGpiSqueezeback:
        return QStringLiteral("GPI %1: Assigned to Squeezeback Effect").arg(number);
    case kGpiClockTimerAction:
        return QStringLiteral("GPI %1: Assigned to Clock/Timer Action").arg(number);
    case kGpiPlaylistTake:
        return QStringLiteral("GPI %1: Assigned to Playlist Take").arg(number);
    case kGpiGlobal: {
        const bool disabled = !m_globalsEnabled || pin->file.isEmpty();
        return QStringLiteral("GPI %1: Assigned to%2Global.  File is %3")
            .arg(number)
            .arg(disabled ? QStringLiteral(" disabled ") : QStringLiteral(" "), pin->file);
    }
    case kGpiPlaylistLineUp:
        return QStringLiteral("GPI %1: Assigned to Playlist Line Up").arg(number);
    case kGpiPlaylistLineDown:
        return QStringLiteral("GPI %1: Assigned to Playlist Line Down").arg(number);
    case kGpiUnassigned:
        return QStringLiteral("GPI %1: Unassigned or Assigned to Pause").arg(number);
    case kGpiOutput:
        return QStringLiteral("GPI %1: Assigned as GPO").arg(number);
    case kGpiTransition:
        return QStringLiteral("GPI %1: Assigned to Transition").arg(number);
    default:
        return QStringLiteral("GPI %1: This GPI is not currently assigned.").arg(number);
    }
}

bool CDialogLEGpioMgr::AssignPin(int32_t operation, int32_t number, std::shared_ptr<GpiClockAction> clockAction,
                                 bool force)
{
    CGPIPin* pin = FindPin(number);
    if (!pin) {
        CLogger::Instance().Log(kLogAssignLevel, kChannel, "Cannot assign GPI %d - pin not found", number);
        return false;
    }
    const int32_t current = pin->operation;
    if (!force && current != kGpiUnassigned && current != kGpiClockTimerAction && current != 0
        && current != kGpiNoOperation) {
        return false;
    }
    CLogger::Instance().Log(1, kChannel, "UNASSIGNING %s", GetAssignmentText(number - 1).toUtf8().constData());
    pin->SetOperation(operation);
    // Only a clock/timer action keeps a record with the pin: any other
    // assignment lets go of the one it had.
    if (operation == kGpiClockTimerAction) {
        pin->clockAction = std::move(clockAction);
    } else {
        pin->clockAction.reset();
    }
    CLogger::Instance().Log(1, kChannel, "ASSIGNING %s", GetAssignmentText(number - 1).toUtf8().constData());
    return true;
}

void CDialogLEGpioMgr::UnassignPin(int32_t index)
{
    if (CGPIPin* pin = FindPin(index + 1)) {
        pin->SetOperation(kGpiUnassigned);
    }
}

bool CDialogLEGpioMgr::IsPinEnabled(int32_t number) const
{
    const CGPIPin* pin = FindPin(number);
    return pin && pin->enabled;
}

bool CDialogLEGpioMgr::AddTransition(CGPIPin* pin, int32_t frameBuffer, int32_t sceneId, const QString& name)
{
    // Frame buffer 0 is an output like the others: only a missing one (a
    // negative number) is refused.
    if (!pin || frameBuffer < 0 || name.isEmpty()) {
        return false;
    }
    const CTransitionInfo info{sceneId, frameBuffer, name};
    // A binding the pin has already is a success that changes nothing (the
    // pin keeps whatever it was assigned to since).
    if (std::find(pin->transitions.begin(), pin->transitions.end(), info) != pin->transitions.end()) {
        return true;
    }
    pin->transitions.push_back(info);
    pin->SetOperation(kGpiTransition);
    return true;
}

bool CDialogLEGpioMgr::RemoveTransition(CGPIPin* pin, int32_t frameBuffer, int32_t sceneId, const QString& name)
{
    if (!pin) {
        return false;
    }
    const CTransitionInfo info{sceneId, frameBuffer, name};
    const auto it = std::find(pin->transitions.begin(), pin->transitions.end(), info);
    if (it == pin->transitions.end()) {
        CLogger::Instance().Log(kLogAssignLevel, kChannel, "Could not remove assignment of GPI %d to transition \"%s\"",
                                pin->number, name.toUtf8().constData());
        return false;
    }
    pin->transitions.erase(it);
    return true;
}

void CDialogLEGpioMgr::TriggerPin(int32_t number, uintptr_t wParam, intptr_t lParam)
{
    CGPIPin* pin = FindPin(number);
    if (!pin) {
        CLogger::Instance().Log(kLogTriggerLevel, kChannel, "Cannot trigger GPI %d - pin not found", number);
        return;
    }
    CLogger::Instance().Log(1, kChannel, "TRIGGERED %s", GetAssignmentText(number - 1).toUtf8().constData());
    switch (pin->operation) {
    case kGpiSqueezeback:
        if (m_host) {
            m_host->Squeezeback(number, wParam, lParam);
        }
        break;
    case kGpiClockTimerAction:
        RunClockAction(*pin);
        break;
    case kGpiPlaylistTake:
        if (m_host) {
            m_host->PlaylistTake();
        }
        break;
    case kGpiGlobal:
        PlayGlobal(*pin);
        break;
    case kGpiPlaylistLineUp:
    case kGpiPlaylistLineDown:
        if (m_host) {
            m_host->PlaylistLine(pin->operation == kGpiPlaylistLineUp ? -1 : 1);
        }
        break;
    case kGpiUnassigned:
        if (pin->pauseEvent) {
            pin->pauseEvent->Set();
        }
        break;
    case kGpiTransition:
        TriggerTransitions(*pin);
        break;
    default:
        break;
    }
}

void CDialogLEGpioMgr::RunClockAction(const CGPIPin& pin)
{
    const std::shared_ptr<GpiClockAction> record = pin.clockAction;
    if (!m_host || !record) {
        return;
    }
    if (record->allClocks) {
        m_host->RunClockTimerAction(record->action, nullptr, true);
        return;
    }
    // A node that has gone since it was bound is not reached.
    const std::shared_ptr<orvia::LivenessToken> alive = record->nodeAlive.lock();
    if (!record->node || !alive) {
        return;
    }
    alive->Access([&] { m_host->RunClockTimerAction(record->action, record->node, false); });
}

void CDialogLEGpioMgr::PlayGlobal(const CGPIPin& pin)
{
    if (pin.file.isEmpty() || !m_globalsEnabled || !m_host) {
        return;
    }
    if (const std::optional<int32_t> number = WholeNumber(pin.file)) {
        m_host->ReadGlobalMessage(*number, QString());
    } else {
        m_host->ReadGlobalMessage(0, pin.file);
    }
}

void CDialogLEGpioMgr::TriggerTransitions(CGPIPin& pin)
{
    if (!m_host) {
        return;
    }
    const std::vector<CTransitionInfo> bindings = pin.transitions;
    for (const CTransitionInfo& info : bindings) {
        if (!m_host->ActivateTransition(info.frameBuffer, info.sceneId, info.name)) {
            RemoveTransition(&pin, info.frameBuffer, info.sceneId, info.name);
        }
    }
}

bool CDialogLEGpioMgr::TriggerIfUnassigned(CGPIPin* pin)
{
    if (!pin || pin->operation != kGpiUnassigned) {
        return false;
    }
    TriggerPin(pin->number, 0, 0);
    return true;
}

void CDialogLEGpioMgr::OnGPIInput(int32_t number, uintptr_t wParam, intptr_t lParam, CGPIPin* pin)
{
    if (auto* events = orvia::Service<orvia::IPluginEvents>()) {
        events->FireEventEx(kGpiInputEvent, orvia::Variant::FromI4(number));
    }
    if (!pin) {
        pin = FindPin(number);
    }
    if (m_host && m_host->OfferToWaitDialog(number)) {
        return;
    }
    if (pin && pin->pauseArms > 0 && pin->pauseEvent) {
        pin->pauseEvent->Set();
        return;
    }
    TriggerPin(number, wParam, lParam);
}

int32_t CDialogLEGpioMgr::OnHDGPIWord(uintptr_t line, intptr_t word)
{
    for (int32_t b = 1; b <= kHdWordBits; ++b) {
        if ((static_cast<uint32_t>(word) & (1u << (b - 1))) != 0) {
            continue;
        }
        CGPIPin* pin = FindPin(b);
        if (pin && pin->direction == CGPIPin::kInput) {
            OnGPIInput(b, line, word, pin);
        }
    }
    return 1;
}

void CDialogLEGpioMgr::OnGenericGPIEvent(int32_t deviceIndex, int32_t pinIndex, int32_t state)
{
    if (state != m_leadingEdge) {
        return;
    }
    CGPIGeneric* device = FindBankDevice(deviceIndex);
    CGPIPin* pin = device ? device->GetPin(pinIndex) : nullptr;
    if (pin) {
        OnGPIInput(pin->number, 0, 0, pin);
    }
}

int32_t CDialogLEGpioMgr::DrivePin(int32_t number, int32_t mode)
{
    const CGPIPin* pin = FindPin(number);
    return pin ? CGPIPin::Drive(*pin, mode) : 0;
}

int32_t CDialogLEGpioMgr::WaitForGPI(const CGPIPin* pin)
{
    return pin && m_host ? m_host->WaitForGpi(*pin) : 0;
}
