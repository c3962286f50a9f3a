#include "devices/zarn/ZarnHardware.h"

#include "devices/zarn/GlobalGpiControl.h"

#include "devices/zarn/ZarnErrors.h"
#include "devices/zarn/ZarnHardwarePrivate.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace orvia::devices {

namespace {

constexpr int32_t kNoTimeLimit = -1;
// The library's channels of a board's GPIs start after its four ports.
constexpr int32_t kFirstGpiChannel = 4;
constexpr int32_t kNoneInterface = 2;
constexpr int32_t kNamedNumberOffset = 5;

// The board library's event call: on the library's own thread.
void ZarnLibrarySetsEvent(void* context, const uint16_t* name)
{
    if (context && name)
        static_cast<CZarnHardware*>(context)->SetNamedEvent(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(name)));
}

void ClearZarnRecord(ZarnBoardRecord& record)
{
    std::memset(&record, 0, sizeof record);
}

// A port's or GPI's state and the fields of its record a configuration sets.
struct ZarnChannel
{
    int32_t* state;
    int32_t* deviceId;
    int32_t* handle;
};

// The three steps of a channel's configuration: its device id from the
// board, its connection (once: a connected channel keeps its handle), its
// initialisation. Each failure is reported with `failure` and answered.
int32_t ConfigureZarnChannel(CZarnBoardLibrary& library, const QString& failure, ZarnChannel channel,
                             const std::function<int32_t(int32_t* id)>& getId,
                             const std::function<int32_t(int32_t id)>& init)
{
    int32_t id = -1;
    int32_t status = getId(&id);
    if (status != ZARN_STATUS_OK) {
        *channel.deviceId = -1;
        *channel.state = CZarnHardware::kFree;
        ReportZarnError(status, failure);
        return status;
    }
    *channel.deviceId = id;
    if (*channel.state != CZarnHardware::kConnected) {
        int32_t handle = 0;
        status = library.DevConnect(id, &handle);
        if (status != ZARN_STATUS_OK) {
            *channel.handle = 0;
            ReportZarnError(status, failure);
            return status;
        }
        *channel.handle = handle;
        *channel.state = CZarnHardware::kConnected;
    }
    status = init(id);
    if (status != ZARN_STATUS_OK)
        ReportZarnError(status, failure);
    return status;
}

} // namespace

const QString CZarnHardware::kConfigKey = QStringLiteral("Zarn Config");

QString ZarnDescriptionText(const ZarnDescription& description)
{
    const size_t length = ::strnlen(description.data(), description.size() - 1);
    return QString::fromLatin1(description.data(), static_cast<qsizetype>(length));
}

CZarnHardware::CZarnHardware() : m_state(std::make_unique<ZarnHardwareState>())
{
    ZarnHardwareState& s = *m_state;
    if (!LoadSettings(true)) {
        for (ZarnBoardRecord& record : s.boards)
            ClearZarnRecord(record);
        s.deviceDescriptions = {};
        s.gpiDescriptions = {};
        s.deviceState = {};
        s.gpiState = {};
    }
    if (CZarnBoardLibrary::CanLoad(ZarnBoardSettings::Read())) {
        OpenBoards();
    } else {
        s.closed.store(true);
        Discover();
    }
    if (s.closed.load())
        s.systemTimeCodeMode = 0;
    const int32_t stored = s.systemTimeCodeMode;
    s.systemTimeCodeMode = -1;
    SetSystemTimeCodeMode(stored);
}

CZarnHardware::~CZarnHardware()
{
    Shutdown(kNoTimeLimit);
}

bool CZarnHardware::IsClosed() const
{
    return m_state->closed.load();
}

bool CZarnHardware::OpenBoards()
{
    ZarnHardwareState& s = *m_state;
    if (!s.closed.load())
        return true;
    if (!s.library.Load(ZarnBoardSettings::Read(), &ZarnLibrarySetsEvent, this))
        return false;
    for (int32_t board = 0; board < kBoards; ++board) {
        ZarnBoardRecord& record = s.boards[static_cast<size_t>(board)];
        if (s.library.BdInit(board, &s.boardInfo) != ZARN_STATUS_OK) {
            record.present = 0;
            continue;
        }
        record.present = s.boardInfo.present;
        if (record.present) {
            if (s.timeCodeBoard < 0)
                s.timeCodeBoard = board;
            s.closed.store(false);
        }
    }
    Discover();
    if (s.closed.load())
        s.library.Unload();
    return !s.closed.load();
}

void CZarnHardware::Discover()
{
    ZarnHardwareState& s = *m_state;
    const bool open = !s.closed.load();
    for (int32_t board = 0; board < kBoards; ++board) {
        ZarnBoardRecord& record = s.boards[static_cast<size_t>(board)];
        if (!open || (record.present && s.library.GetInfo(board, &s.boardInfo) != ZARN_STATUS_OK))
            record.present = 0;
        record.memory = record.present ? s.boardInfo.memory : -1;
        if (!record.present || !s.memory[static_cast<size_t>(board)].Map(record.memory))
            s.memory[static_cast<size_t>(board)].Unmap();
        for (int32_t port = 0; port < kPortsPerBoard; ++port) {
            const size_t device = static_cast<size_t>(ZarnDeviceIndex(board, port));
            const int32_t state = s.deviceState[device];
            const bool keep = state == kInUse || state == kConnected;
            s.deviceState[device] = keep ? kInUse : kFree;
            s.deviceAllocated[device] = keep ? 1 : 0;
            ZarnPortRecord& portRecord = record.ports[static_cast<size_t>(port)];
            portRecord.deviceId = -1;
            portRecord.handle = 0;
            if (record.present)
                s.library.GetUartDev(board, port, &portRecord.deviceId);
            const int32_t reported = record.present ? s.boardInfo.ports[static_cast<size_t>(port)].interfaceKind
                                                    : kNoneInterface;
            portRecord.interfaceKind = reported < 0 || reported > kNoneInterface ? kNoneInterface : reported;
            portRecord.reserved = 0;
            portRecord.statusArea = ZARN_PORT_STATUS_OFFSET + ZARN_DECK_STRIDE * port;
        }
        for (int32_t index = 0; index < kGpisPerBoard; ++index) {
            const size_t gpi = static_cast<size_t>(ZarnGpiIndex(board, index));
            const int32_t state = s.gpiState[gpi];
            const bool keep = state == kInUse || state == kConnected;
            s.gpiState[gpi] = keep ? kInUse : kFree;
            s.gpiAllocated[gpi] = keep ? 1 : 0;
            ZarnGpiRecord& gpiRecord = record.gpis[static_cast<size_t>(index)];
            gpiRecord.gpiId = -1;
            gpiRecord.handle = 0;
            if (record.present)
                s.library.GetGpiDev(board, index + kFirstGpiChannel, &gpiRecord.gpiId);
        }
    }
    s.deviceChanged.fill(1);
    s.gpiChanged.fill(1);
    if (open) {
        ApplyDeviceSettings();
        ApplyGPISettings();
    }
    s.currentDevice = {};
    s.currentGpi = {};
    for (int32_t board = 0; board < kBoards && s.currentDevice.board < 0; ++board) {
        const ZarnBoardRecord& record = s.boards[static_cast<size_t>(board)];
        if (!record.present)
            continue;
        for (int32_t port = 0; port < kPortsPerBoard; ++port) {
            if (record.ports[static_cast<size_t>(port)].deviceId != -1) {
                s.currentDevice = {board, port};
                break;
            }
        }
        for (int32_t index = 0; index < kGpisPerBoard; ++index) {
            if (record.gpis[static_cast<size_t>(index)].gpiId != -1) {
                s.currentGpi = {board, index};
                break;
            }
        }
    }
}

bool CZarnHardware::ApplyChannels(ZarnChannelTable table, int32_t perBoard,
                                  const std::function<bool(int32_t, int32_t)>& configure,
                                  const std::function<bool(int32_t, int32_t)>& disconnect)
{
    ZarnHardwareState& s = *m_state;
    std::fill_n(table.changed, kBoards * perBoard, uint8_t{1});
    bool allGood = true;
    for (int32_t board = 0; board < kBoards; ++board) {
        if (!s.boards[static_cast<size_t>(board)].present)
            continue;
        for (int32_t index = 0; index < perBoard; ++index) {
            const size_t at = static_cast<size_t>(board * perBoard + index);
            const bool allocated = table.allocated[at] != 0;
            const bool changed = table.changed[at] != 0;
            const int32_t state = table.state[at];
            if (state != kFree && state != kInUse && state != kConnected)
                continue;
            if (allocated && changed)
                allGood = configure(board, index) && allGood;
            else if (!allocated && state == kConnected)
                allGood = disconnect(board, index) && allGood;
            else if (!allocated)
                table.state[at] = kFree;
        }
    }
    std::fill_n(table.changed, kBoards * perBoard, uint8_t{0});
    return allGood;
}

bool CZarnHardware::ApplyDeviceSettings()
{
    ZarnHardwareState& s = *m_state;
    return ApplyChannels({s.deviceChanged.data(), s.deviceAllocated.data(), s.deviceState.data()}, kPortsPerBoard,
                         [this](int32_t board, int32_t port) { return ConfigureDevice(board, port) == ZARN_STATUS_OK; },
                         [this](int32_t board, int32_t port) { return DisconnectDevice(board, port); });
}

bool CZarnHardware::ApplyGPISettings()
{
    ZarnHardwareState& s = *m_state;
    if (s.globalGpis)
        s.globalGpis->BeginGpiApply();
    const bool applied =
        ApplyChannels({s.gpiChanged.data(), s.gpiAllocated.data(), s.gpiState.data()}, kGpisPerBoard,
                      [this](int32_t board, int32_t index) { return ConfigureGPI(board, index) == ZARN_STATUS_OK; },
                      [this](int32_t board, int32_t index) { return DisconnectGPI(board, index); });
    if (s.globalGpis)
        s.globalGpis->EndGpiApply(applied);
    return applied;
}

void CZarnHardware::SetGlobalGpis(CGlobalGpiControl* control)
{
    m_state->globalGpis = control;
}

int32_t CZarnHardware::ConfigureDevice(int32_t board, int32_t port)
{
    ZarnHardwareState& s = *m_state;
    const size_t device = static_cast<size_t>(ZarnDeviceIndex(board, port));
    ZarnPortRecord& record = s.boards[static_cast<size_t>(board)].ports[static_cast<size_t>(port)];
    const QString failure = QStringLiteral("Configuration failed for device %1 : \n (%2)")
                                .arg(ZarnDeviceIndex(board, port) + 1)
                                .arg(ZarnDescriptionText(s.deviceDescriptions[device]));
    return ConfigureZarnChannel(
        s.library, failure, ZarnChannel{&s.deviceState[device], &record.deviceId, &record.handle},
        [&](int32_t* id) { return s.library.GetUartDev(board, port, id); },
        [&](int32_t id) { return s.library.InitDev(record.handle, id, record); });
}

int32_t CZarnHardware::ConfigureGPI(int32_t board, int32_t index)
{
    ZarnHardwareState& s = *m_state;
    const size_t gpi = static_cast<size_t>(ZarnGpiIndex(board, index));
    ZarnGpiRecord& record = s.boards[static_cast<size_t>(board)].gpis[static_cast<size_t>(index)];
    const QString failure = QStringLiteral("Configuration failed for GPI %1 : \n (%2)")
                                .arg(ZarnGpiIndex(board, index) + 1)
                                .arg(ZarnDescriptionText(s.gpiDescriptions[gpi]));
    return ConfigureZarnChannel(
        s.library, failure, ZarnChannel{&s.gpiState[gpi], &record.gpiId, &record.handle},
        [&](int32_t* id) { return s.library.GetGpiDev(board, index + kFirstGpiChannel, id); },
        [&](int32_t id) { return s.library.GpiInit(record.handle, id, record); });
}

bool CZarnHardware::DisconnectChannel(bool inRange, int32_t* state, int32_t* handle, int32_t id,
                                      const QString& failure)
{
    if (!inRange || *state != kConnected) {
        ReportZarnError(0, failure);
        return false;
    }
    bool ok = true;
    if (*handle != 0) {
        const int32_t status = m_state->library.DevDisconnect(*handle, id);
        if (status != ZARN_STATUS_OK) {
            ReportZarnError(status, failure);
            ok = false;
        }
    }
    *handle = 0;
    *state = kFree;
    return ok;
}

bool CZarnHardware::DisconnectDevice(int32_t board, int32_t port)
{
    ZarnHardwareState& s = *m_state;
    const bool inRange = ZarnBoardInRange(board) && port >= 0 && port < kPortsPerBoard;
    const int32_t number = inRange ? ZarnDeviceIndex(board, port) + 1 : 0;
    const QString failure = QStringLiteral("Attempt to disconnect device %1 failed.").arg(ZarnDeviceIndex(board, port) + 1);
    if (!inRange)
        return DisconnectChannel(false, nullptr, nullptr, -1, failure);
    ZarnPortRecord& record = s.boards[static_cast<size_t>(board)].ports[static_cast<size_t>(port)];
    return DisconnectChannel(true, &s.deviceState[static_cast<size_t>(number - 1)], &record.handle, record.deviceId,
                             failure);
}

bool CZarnHardware::DisconnectGPI(int32_t board, int32_t index)
{
    ZarnHardwareState& s = *m_state;
    const bool inRange = ZarnBoardInRange(board) && index >= 0 && index < kGpisPerBoard;
    const int32_t number = inRange ? ZarnGpiIndex(board, index) + 1 : 0;
    const QString failure = QStringLiteral("Attempt to disconnect GPI %1 failed.").arg(ZarnGpiIndex(board, index) + 1);
    if (!inRange)
        return DisconnectChannel(false, nullptr, nullptr, -1, failure);
    ZarnGpiRecord& record = s.boards[static_cast<size_t>(board)].gpis[static_cast<size_t>(index)];
    return DisconnectChannel(true, &s.gpiState[static_cast<size_t>(number - 1)], &record.handle, record.gpiId,
                             failure);
}

bool CZarnHardware::Shutdown(int32_t timeLimitMs)
{
    (void)timeLimitMs;
    ZarnHardwareState& s = *m_state;
    if (s.closed.load())
        return true;
    LoadSettings(false);
    CloseBoards();
    return true;
}

// Disconnects every port, GPI and time-code reader and closes the boards,
// without storing the settings.
void CZarnHardware::CloseBoards()
{
    ZarnHardwareState& s = *m_state;
    for (int32_t board = 0; board < kBoards; ++board) {
        ZarnBoardRecord& record = s.boards[static_cast<size_t>(board)];
        if (!record.present)
            continue;
        for (int32_t port = 0; port < kPortsPerBoard; ++port)
            if (s.deviceState[static_cast<size_t>(ZarnDeviceIndex(board, port))] == kConnected)
                DisconnectDevice(board, port);
        for (int32_t index = 0; index < kGpisPerBoard; ++index)
            if (s.gpiState[static_cast<size_t>(ZarnGpiIndex(board, index))] == kConnected)
                DisconnectGPI(board, index);
        DisconnectTimeCode(board);
        s.memory[static_cast<size_t>(board)].Unmap();
        s.library.Unmap(board, &record);
        record.memory = -1;
    }
    s.closed.store(true);
    s.timeCodeBoard = -1;
    s.library.Unload();
}

bool CZarnHardware::ReloadSettings()
{
    if (IsClosed()) {
        LoadSettings(true);
        return false;
    }
    CloseBoards();
    LoadSettings(true);
    return OpenBoards();
}

bool CZarnHardware::Restart(bool reloadSettings)
{
    Shutdown(kNoTimeLimit);
    if (reloadSettings)
        LoadSettings(true);
    return OpenBoards();
}

bool CZarnHardware::Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint,
                         int32_t outPoint, int32_t startOffset, int32_t keyDelay, int32_t audioDelay)
{
    (void)clipName;
    (void)flags;
    (void)inPoint;
    (void)outPoint;
    (void)startOffset;
    (void)keyDelay;
    (void)audioDelay;
    return port >= 1 && port <= kDevices;
}

bool CZarnHardware::Connected(int32_t port)
{
    return DeviceState(port) == kConnected;
}

int32_t CZarnHardware::DeviceState(int32_t device) const
{
    if (device < 1 || device > kDevices)
        return kFree;
    return m_state->deviceState[static_cast<size_t>(device - 1)];
}

int32_t CZarnHardware::SplitName(const QString& name, int32_t& board, int32_t& port) const
{
    const qsizetype at = name.indexOf(QStringLiteral("Port"));
    if (at < 0)
        return -1;
    const int32_t number = name.mid(at + kNamedNumberOffset).trimmed().section(QLatin1Char(' '), 0, 0).toInt();
    const int32_t foundBoard = (number - 1) / kPortsPerBoard;
    const int32_t foundPort = (number - 1) % kPortsPerBoard;
    if (number < 1 || foundBoard >= kBoards || foundPort >= kPortsPerBoard) {
        board = -1;
        port = -1;
        return -1;
    }
    board = foundBoard;
    port = foundPort;
    return number;
}

int32_t CZarnHardware::DeviceNumberOf(const QString& name) const
{
    int32_t board = -1;
    int32_t port = -1;
    if (SplitName(name, board, port) < 0)
        return -1;
    return ZarnDeviceIndex(board, port) + 1;
}

void CZarnHardware::SetGPIThreadMainWnd(const ReceiverRef& window)
{
    std::lock_guard lock(m_state->windowLock);
    if (!m_state->gpiMainWindow.IsAlive())
        m_state->gpiMainWindow = window;
}

void CZarnHardware::ForgetGPIThreadMainWnd(const ReceiverRef& window)
{
    std::lock_guard lock(m_state->windowLock);
    if (m_state->gpiMainWindow == window)
        m_state->gpiMainWindow = {};
}

ReceiverRef CZarnHardware::GetGPIThreadMainWnd() const
{
    std::lock_guard lock(m_state->windowLock);
    return m_state->gpiMainWindow;
}

void CZarnHardware::SetNamedEvent(const QString& name)
{
    m_state->events.Set(name);
}

} // namespace orvia::devices
