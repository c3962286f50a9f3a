// The Zarn device's deck-port settings as the hardware sheet's "Device
// Control" page edits them, the sheet's snapshot for Cancel, and the deck
// lines of the clip control panel's device list.

#include "devices/zarn/ZarnHardware.h"
#include "devices/zarn/ZarnHardwarePrivate.h"
#include "devices/zarn/ZarnTimeCode.h"

#include "mainframe/ports/HardwareConfiguration.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>
#include <cstring>

namespace orvia::devices {

namespace {

constexpr char kZarnPortMarkers[] = {' ', '?', '*', '+'};
// The shown state of an allocated port that is not connected.
constexpr int32_t kZarnAllocatedMarker = 3;
// The hardware sheet's option that opens it on the deck-port page.
constexpr int32_t kZarnDevicePageOption = 2;
constexpr int32_t kZarnDeckProtocol = 1;
constexpr size_t kZarnDescriptionChars = kZarnDescriptionBytes - 1;

bool ZarnPortInRange(int32_t board, int32_t port)
{
    return ZarnBoardInRange(board) && port >= 0 && port < CZarnHardware::kPortsPerBoard;
}

} // namespace

CZarnHardware::ProtocolDefaults CZarnHardware::DefaultsOf(int32_t protocol)
{
    if (protocol != kZarnDeckProtocol)
        return {};
    // 38400 baud, 8 data bits, odd parity, one stop bit, RS-422, no pre-roll.
    return ProtocolDefaults{38400, 8, 1, 1, 1, 0};
}

QString CZarnHardware::PortListText(int32_t port) const
{
    if (port < 1 || port > kDevices)
        return {};
    const ZarnHardwareState& s = *m_state;
    const int32_t board = (port - 1) / kPortsPerBoard;
    const int32_t index = (port - 1) % kPortsPerBoard;
    const ZarnBoardRecord& record = s.boards[static_cast<size_t>(board)];
    const ZarnPortRecord& portRecord = record.ports[static_cast<size_t>(index)];
    if (!record.present || portRecord.deviceId == -1)
        return {};
    const size_t device = static_cast<size_t>(port - 1);
    const int32_t state = s.deviceState[device];
    const bool allocated = s.deviceAllocated[device] != 0;
    const int32_t marker = state == kFree && allocated ? kZarnAllocatedMarker
                                                       : (state >= kFree && state <= kConnected ? state : kFree);
    const CZarnBoardMemory& memory = s.memory[static_cast<size_t>(board)];
    const std::string status = memory.IsMapped()
        ? memory.Text(static_cast<uint32_t>(portRecord.statusArea), ZARN_PORT_STATUS_BYTES)
        : std::string();
    return QString::asprintf("%c Port %2d : %s (%s)", kZarnPortMarkers[marker], port, status.c_str(),
                             qPrintable(ZarnDescriptionText(s.deviceDescriptions[device])));
}

bool CZarnHardware::Configure(int32_t& port)
{
    (void)port;
    IHardwareConfiguration* sheet = Service<IHardwareConfiguration>();
    return sheet && sheet->Run(kZarnDevicePageOption) == 0;
}

void CZarnHardware::GetCurrentDevice(int32_t& board, int32_t& port) const
{
    board = m_state->currentDevice.board;
    port = m_state->currentDevice.index;
}

QString CZarnHardware::CurrentDeviceText() const
{
    const ZarnBoardAndIndex& current = m_state->currentDevice;
    if (!ZarnPortInRange(current.board, current.index))
        return {};
    return QString::number(ZarnDeviceIndex(current.board, current.index) + 1);
}

bool CZarnHardware::SelectDevice(const QString& numberText)
{
    bool isNumber = false;
    const int32_t number = numberText.trimmed().toInt(&isNumber);
    if (!isNumber || number < 1 || number > kDevices)
        return false;
    m_state->currentDevice = {(number - 1) / kPortsPerBoard, (number - 1) % kPortsPerBoard};
    return true;
}

bool CZarnHardware::GetPortRecord(int32_t board, int32_t port, ZarnPortRecord& record) const
{
    if (!ZarnPortInRange(board, port))
        return false;
    record = m_state->boards[static_cast<size_t>(board)].ports[static_cast<size_t>(port)];
    return true;
}

namespace {

// The current device's port record and its changed mark; null when the
// current device is out of range.
ZarnPortRecord* ZarnCurrentPort(ZarnHardwareState& s)
{
    const ZarnBoardAndIndex& current = s.currentDevice;
    if (!ZarnPortInRange(current.board, current.index))
        return nullptr;
    s.deviceChanged[static_cast<size_t>(ZarnDeviceIndex(current.board, current.index))] = 1;
    return &s.boards[static_cast<size_t>(current.board)].ports[static_cast<size_t>(current.index)];
}

} // namespace

void CZarnHardware::SetProtocol(int32_t protocol)
{
    if (ZarnPortRecord* record = ZarnCurrentPort(*m_state))
        record->protocol = protocol;
}

void CZarnHardware::SetBaud(int32_t baud)
{
    if (ZarnPortRecord* record = ZarnCurrentPort(*m_state))
        record->baud = baud;
}

void CZarnHardware::SetDataBits(int32_t bits)
{
    if (ZarnPortRecord* record = ZarnCurrentPort(*m_state))
        record->dataBits = bits;
}

void CZarnHardware::SetParity(int32_t parity)
{
    if (ZarnPortRecord* record = ZarnCurrentPort(*m_state))
        record->parity = parity;
}

void CZarnHardware::SetStopBits(int32_t stopBits)
{
    if (ZarnPortRecord* record = ZarnCurrentPort(*m_state))
        record->stopBits = stopBits;
}

void CZarnHardware::SetPreRollFrames(int32_t frames)
{
    const int32_t word = ToTimeCode(frames);
    if (ZarnPortRecord* record = ZarnCurrentPort(*m_state))
        record->preRoll = word;
}

int32_t CZarnHardware::TimeCodeWordToFrames(int32_t word)
{
    const TimeCodeFormat format{UpdateFrameRate(), Is25Frames(), m_state->dropFrame.load()};
    return TimeCodeToFrames(static_cast<uint32_t>(word), format);
}

void CZarnHardware::SetAllocated(bool allocated)
{
    const ZarnBoardAndIndex& current = m_state->currentDevice;
    if (ZarnPortInRange(current.board, current.index))
        m_state->deviceAllocated[static_cast<size_t>(ZarnDeviceIndex(current.board, current.index))] = allocated;
}

bool CZarnHardware::IsAllocated(int32_t device) const
{
    return device >= 1 && device <= kDevices && m_state->deviceAllocated[static_cast<size_t>(device - 1)] != 0;
}

void CZarnHardware::SetDescription(const QString& description)
{
    const ZarnBoardAndIndex& current = m_state->currentDevice;
    if (!ZarnPortInRange(current.board, current.index))
        return;
    ZarnDescription& slot = m_state->deviceDescriptions[static_cast<size_t>(ZarnDeviceIndex(current.board, current.index))];
    slot.fill('\0');
    const QByteArray text = description.toLatin1();
    std::memcpy(slot.data(), text.constData(), std::min(static_cast<size_t>(text.size()), kZarnDescriptionChars));
}

QString CZarnHardware::Description(int32_t device) const
{
    if (device < 1 || device > kDevices)
        return {};
    return ZarnDescriptionText(m_state->deviceDescriptions[static_cast<size_t>(device - 1)]);
}

void CZarnHardware::SaveBackup()
{
    ZarnHardwareState& s = *m_state;
    s.backupTimeCodeMode = s.systemTimeCodeMode;
    s.backupBoards = std::make_unique<std::array<ZarnBoardRecord, kBoards>>(s.boards);
    s.deviceChanged.fill(0);
    s.gpiChanged.fill(0);
    for (size_t device = 0; device < s.deviceState.size(); ++device)
        s.deviceAllocated[device] = s.deviceState[device] != kFree;
    for (size_t gpi = 0; gpi < s.gpiState.size(); ++gpi)
        s.gpiAllocated[gpi] = s.gpiState[gpi] != kFree;
}

void CZarnHardware::RestorePorts()
{
    ZarnHardwareState& s = *m_state;
    if (!s.backupBoards)
        return;
    for (size_t board = 0; board < s.boards.size(); ++board)
        std::copy(std::begin((*s.backupBoards)[board].ports), std::end((*s.backupBoards)[board].ports),
                  std::begin(s.boards[board].ports));
}

void CZarnHardware::RestoreTimeCodeMode()
{
    if (m_state->backupBoards)
        m_state->systemTimeCodeMode = m_state->backupTimeCodeMode;
}

void CZarnHardware::SaveAndFreeBackup()
{
    LoadSettings(false);
    m_state->backupBoards.reset();
}

} // namespace orvia::devices
