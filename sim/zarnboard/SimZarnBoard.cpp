// The simulated Zarn boards (SimZarnBoard.h): the board library's entries
// over boards kept in memory, decks on pseudo-terminals and a frame thread
// per open board.

#include "SimZarnBoard.h"

#include "DeckLink.h"
#include "DeckProtocol.h"
#include "SimDeck.h"

#include "devices/zarn/ZarnBoardAbi.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define VARDO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t kChannelsPerBoard = 16;
constexpr int32_t kFirstGpiChannel = 4;
constexpr int32_t kFirstHandle = 1000;
constexpr int32_t kRate30 = 30;
constexpr int32_t kRate25 = 25;
constexpr int64_t kFrameMicros30 = 33367;
constexpr int64_t kFrameMicros25 = 40000;
constexpr uint32_t kNoTimeCode30 = 0x23595929u;
constexpr uint32_t kNoTimeCode25 = 0x23595924u;
constexpr int32_t kRs422 = 1;
constexpr int32_t kDeckProtocol = 1;
constexpr uint8_t kStatusSenseAll = 0x0A;
constexpr uint32_t kAllDecks = 0xFFFF;
constexpr uint32_t kNoPoint = 0xFFFFFFFFu;

enum class HandleKind
{
    Uart,
    Gpi,
    TimeCode,
};

struct HandleTarget
{
    HandleKind kind;
    int32_t board;
    int32_t channel;
};

struct SimPort
{
    int32_t handle = 0;
    std::shared_ptr<zarnsim::DeckLink> link;
    std::unique_ptr<zarnsim::SimDeck> deck;
    bool online = false;
};

struct SimGpi
{
    int32_t handle = 0;
    int32_t direction = 0;
    bool initialised = false;
    std::u16string armed;
    long long outputs = 0;
};

struct SimBoard
{
    bool open = false;
    int memoryFd = -1;
    uint8_t* memory = nullptr;
    std::array<SimPort, ZARN_PORTS_PER_BOARD> ports;
    std::array<SimGpi, ZARN_GPIS_PER_BOARD> gpis;
    int32_t tcHandle = 0;
    bool tcRunning = false;
    bool is25Frames = false;
    std::array<uint8_t, ZARN_TC_RECORD_BYTES> tcRecord{};
    std::thread frames;
};

struct SimState
{
    std::mutex lock; // guards everything here
    std::condition_variable framesStop;
    std::array<bool, ZARN_MAX_BOARDS> stopFrames{};
    long long boards = 0;
    long long decks = kAllDecks;
    long long frameMicros = 0;
    long long tcDrop = 0;
    long long tcWord = -1;
    bool recording = true;
    int32_t nextHandle = kFirstHandle;
    std::map<int32_t, HandleTarget> handles;
    VardoEventFn setEvent = nullptr;
    void* eventContext = nullptr;
    std::vector<std::string> record;
    std::array<SimBoard, ZARN_MAX_BOARDS> board;
};

SimState& Sim()
{
    static SimState state;
    return state;
}

void Note(SimState& sim, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Note(SimState& sim, const char* format, ...)
{
    if (!sim.recording)
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    sim.record.emplace_back(line);
}

bool ValidBoard(int32_t board)
{
    return board >= 0 && board < ZARN_MAX_BOARDS;
}

int32_t DeviceNumber(int32_t board, int32_t port)
{
    return ZARN_PORTS_PER_BOARD * board + 1 + port;
}

int32_t GpiNumber(int32_t board, int32_t index)
{
    return ZARN_GPIS_PER_BOARD * board + 1 + index;
}

int32_t BoardRate(const SimBoard& board)
{
    return board.is25Frames ? kRate25 : kRate30;
}

int64_t FramePeriod(const SimState& sim, const SimBoard& board)
{
    if (sim.frameMicros > 0)
        return sim.frameMicros;
    return board.is25Frames ? kFrameMicros25 : kFrameMicros30;
}

void WriteWord(SimBoard& board, uint32_t offset, uint32_t value)
{
    if (board.memory && offset + sizeof value <= ZARN_MEMORY_BYTES)
        __atomic_store_n(reinterpret_cast<uint32_t*>(board.memory + offset), value, __ATOMIC_RELEASE);
}

void WriteText(SimBoard& board, uint32_t offset, const char* text)
{
    if (!board.memory)
        return;
    char area[ZARN_PORT_STATUS_BYTES] = {};
    std::snprintf(area, sizeof area, "%s", text);
    std::memcpy(board.memory + offset, area, sizeof area);
}

uint32_t SimBcd(int32_t value)
{
    return static_cast<uint32_t>((value / 10) << 4 | (value % 10));
}

uint32_t TimeOfDayWord(int32_t rate)
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local = {};
    ::localtime_r(&now.tv_sec, &local);
    const int32_t frames = static_cast<int32_t>(now.tv_nsec / (1000000000L / rate)) % rate;
    return SimBcd(local.tm_hour) << 24 | SimBcd(local.tm_min) << 16 | SimBcd(local.tm_sec) << 8 | SimBcd(frames);
}

// The target of a handle, when it is one of `kind` for `id`.
const HandleTarget* Target(SimState& sim, int32_t handle, HandleKind kind)
{
    const auto found = sim.handles.find(handle);
    if (found == sim.handles.end() || found->second.kind != kind)
        return nullptr;
    return &found->second;
}

const HandleTarget* DeviceTarget(SimState& sim, int32_t handle, int32_t id, HandleKind kind)
{
    const HandleTarget* target = Target(sim, handle, kind);
    if (!target || target->board * kChannelsPerBoard + target->channel != id)
        return nullptr;
    return target;
}

void FillInfo(const SimBoard& board, ZarnBoardRecord* info)
{
    std::memset(info, 0, sizeof *info);
    info->present = 1;
    info->memory = board.memoryFd;
    for (int32_t port = 0; port < ZARN_PORTS_PER_BOARD; ++port) {
        info->ports[port].deviceId = -1;
        info->ports[port].interfaceKind = kRs422;
        info->ports[port].statusArea = ZARN_PORT_STATUS_OFFSET + ZARN_DECK_STRIDE * port;
    }
    for (ZarnGpiRecord& gpi : info->gpis)
        gpi.gpiId = -1;
}

// One frame of a board: every connected deck's time code into memory.
void PollDecks(int32_t boardIndex)
{
    SimState& sim = Sim();
    std::array<std::shared_ptr<zarnsim::DeckLink>, ZARN_PORTS_PER_BOARD> links;
    {
        std::lock_guard lock(sim.lock);
        SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
        for (size_t port = 0; port < links.size(); ++port)
            links[port] = board.ports[port].link;
        if (board.tcRunning) {
            const uint32_t word =
                sim.tcWord >= 0 ? static_cast<uint32_t>(sim.tcWord) : TimeOfDayWord(BoardRate(board));
            WriteWord(board, ZARN_SYSTEM_TC_OFFSET, word);
        }
    }
    for (size_t port = 0; port < links.size(); ++port) {
        if (!links[port])
            continue;
        zarnsim::DeckBlock reply;
        const int32_t status = links[port]->Transact(
            zarnsim::EncodeDeckBlock(zarnsim::kSenseGroup, zarnsim::kTimeSense, {zarnsim::kTimeSenseLtc}), &reply);
        const bool ok = status == ZARN_STATUS_OK && reply.group == zarnsim::kSenseReplyGroup &&
                        reply.command == zarnsim::kTimeReply && reply.data.size() == 4;
        std::lock_guard lock(sim.lock);
        SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
        if (board.ports[port].link != links[port])
            continue;
        const int32_t id = boardIndex * kChannelsPerBoard + static_cast<int32_t>(port);
        const uint32_t none = board.is25Frames ? kNoTimeCode25 : kNoTimeCode30;
        WriteWord(board, ZARN_DECK_TC_OFFSET + ZARN_DECK_STRIDE * static_cast<uint32_t>(id),
                  ok ? zarnsim::TimeCodeFromBytes(reply.data.data()) : none);
        board.ports[port].online = ok;
        WriteText(board, ZARN_PORT_STATUS_OFFSET + ZARN_DECK_STRIDE * static_cast<uint32_t>(port),
                  ok ? "Deck Online" : "No Deck");
    }
}

void RunFrames(int32_t boardIndex)
{
    SimState& sim = Sim();
    std::unique_lock lock(sim.lock);
    while (!sim.stopFrames[static_cast<size_t>(boardIndex)]) {
        const int64_t period = FramePeriod(sim, sim.board[static_cast<size_t>(boardIndex)]);
        if (sim.framesStop.wait_for(lock, std::chrono::microseconds(period),
                                    [&] { return sim.stopFrames[static_cast<size_t>(boardIndex)]; }))
            break;
        lock.unlock();
        PollDecks(boardIndex);
        lock.lock();
    }
}

// Closes one port's or GPI's connection (sim.lock held); the deck and link
// are handed out so that they go after the lock.
void DropChannel(SimState& sim, SimBoard& board, int32_t channel, std::vector<std::shared_ptr<void>>* later)
{
    if (channel < kFirstGpiChannel) {
        SimPort& port = board.ports[static_cast<size_t>(channel)];
        sim.handles.erase(port.handle);
        port.handle = 0;
        if (port.deck)
            later->push_back(std::shared_ptr<zarnsim::SimDeck>(std::move(port.deck)));
        if (port.link)
            later->push_back(std::move(port.link));
        port.online = false;
        return;
    }
    SimGpi& gpi = board.gpis[static_cast<size_t>(channel - kFirstGpiChannel)];
    sim.handles.erase(gpi.handle);
    gpi = SimGpi{0, 0, false, {}, gpi.outputs};
}

int32_t DeckTransact(int32_t handle, int32_t id, const std::vector<std::vector<uint8_t>>& blocks)
{
    SimState& sim = Sim();
    std::shared_ptr<zarnsim::DeckLink> link;
    {
        std::lock_guard lock(sim.lock);
        const HandleTarget* target = DeviceTarget(sim, handle, id, HandleKind::Uart);
        if (!target)
            return ZARN_STATUS_BAD_HANDLE;
        link = sim.board[static_cast<size_t>(target->board)].ports[static_cast<size_t>(target->channel)].link;
    }
    if (!link)
        return ZARN_STATUS_NO_REPLY;
    for (const std::vector<uint8_t>& block : blocks) {
        zarnsim::DeckBlock reply;
        const int32_t status = link->Transact(block, &reply);
        if (status != ZARN_STATUS_OK)
            return status;
    }
    return ZARN_STATUS_OK;
}

std::vector<uint8_t> Transport(uint8_t command)
{
    return zarnsim::EncodeDeckBlock(zarnsim::kTransport, command);
}

std::vector<uint8_t> Preset(uint8_t command, int32_t word)
{
    return zarnsim::EncodeDeckBlock(zarnsim::kPresetGroup, command,
                                    zarnsim::TimeCodeBytes(static_cast<uint32_t>(word)));
}

std::vector<uint8_t> Cue(int32_t word)
{
    return zarnsim::EncodeDeckBlock(zarnsim::kTransport, zarnsim::kCueUpWithData,
                                    zarnsim::TimeCodeBytes(static_cast<uint32_t>(word)));
}

std::vector<uint8_t> Jog(uint8_t command, int32_t speed)
{
    const uint8_t byte = static_cast<uint8_t>(speed < 0 ? 0 : (speed > 255 ? 255 : speed));
    return zarnsim::EncodeDeckBlock(zarnsim::kTransport, command, {byte});
}

// The blocks a play or record sends: its in point (cued) and out point.
std::vector<std::vector<uint8_t>> RangeBlocks(int32_t in, int32_t out)
{
    std::vector<std::vector<uint8_t>> blocks;
    if (in != -1) {
        blocks.push_back(Preset(zarnsim::kInPreset, in));
        blocks.push_back(Cue(in));
    }
    blocks.push_back(Preset(zarnsim::kOutPreset, out == -1 ? static_cast<int32_t>(kNoPoint) : out));
    return blocks;
}

SimPort* SimPortOf(SimState& sim, int32_t board, int32_t port)
{
    if (!ValidBoard(board) || port < 0 || port >= ZARN_PORTS_PER_BOARD)
        return nullptr;
    return &sim.board[static_cast<size_t>(board)].ports[static_cast<size_t>(port)];
}

} // namespace

// ---- the board library's entries ----

VARDO_EXPORT int32_t VardoSetEventFunc(VardoEventFn setEvent, void* context)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    sim.setEvent = setEvent;
    sim.eventContext = context;
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoBdInit(int32_t boardIndex, ZarnBoardRecord* info)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    Note(sim, "BdInit(%d)", boardIndex);
    if (!ValidBoard(boardIndex) || boardIndex >= sim.boards || !info) {
        if (info)
            std::memset(info, 0, sizeof *info);
        return ZARN_STATUS_NO_BOARD;
    }
    SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
    if (!board.open) {
        const std::string name = "zarnboard-" + std::to_string(boardIndex);
        const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
        if (fd < 0 || ::ftruncate(fd, ZARN_MEMORY_BYTES) != 0) {
            if (fd >= 0)
                ::close(fd);
            return ZARN_STATUS_NO_BOARD;
        }
        void* memory = ::mmap(nullptr, ZARN_MEMORY_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED) {
            ::close(fd);
            return ZARN_STATUS_NO_BOARD;
        }
        board.memoryFd = fd;
        board.memory = static_cast<uint8_t*>(memory);
        board.open = true;
        for (int32_t port = 0; port < ZARN_PORTS_PER_BOARD; ++port)
            WriteText(board, ZARN_PORT_STATUS_OFFSET + ZARN_DECK_STRIDE * static_cast<uint32_t>(port),
                      "Not Connected");
        sim.stopFrames[static_cast<size_t>(boardIndex)] = false;
        board.frames = std::thread(RunFrames, boardIndex);
    }
    FillInfo(board, info);
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoGetInfo(int32_t boardIndex, ZarnBoardRecord* info)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!ValidBoard(boardIndex) || !sim.board[static_cast<size_t>(boardIndex)].open || !info)
        return ZARN_STATUS_NO_BOARD;
    FillInfo(sim.board[static_cast<size_t>(boardIndex)], info);
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoGetUartDev(int32_t boardIndex, int32_t port, int32_t* deviceId)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!ValidBoard(boardIndex) || !sim.board[static_cast<size_t>(boardIndex)].open)
        return ZARN_STATUS_NO_BOARD;
    if (port < 0 || port >= ZARN_PORTS_PER_BOARD || !deviceId)
        return ZARN_STATUS_BAD_DEVICE;
    *deviceId = boardIndex * kChannelsPerBoard + port;
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoGetGpiDev(int32_t boardIndex, int32_t channel, int32_t* gpiId)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!ValidBoard(boardIndex) || !sim.board[static_cast<size_t>(boardIndex)].open)
        return ZARN_STATUS_NO_BOARD;
    if (channel < kFirstGpiChannel || channel >= kFirstGpiChannel + ZARN_GPIS_PER_BOARD || !gpiId)
        return ZARN_STATUS_BAD_DEVICE;
    *gpiId = boardIndex * kChannelsPerBoard + channel;
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoDevConnect(int32_t id, int32_t* handle)
{
    SimState& sim = Sim();
    std::vector<std::shared_ptr<void>> later;
    std::lock_guard lock(sim.lock);
    const int32_t boardIndex = id / kChannelsPerBoard;
    const int32_t channel = id % kChannelsPerBoard;
    if (id < 0 || !ValidBoard(boardIndex) || !sim.board[static_cast<size_t>(boardIndex)].open || !handle)
        return ZARN_STATUS_BAD_DEVICE;
    if (channel >= kFirstGpiChannel + ZARN_GPIS_PER_BOARD)
        return ZARN_STATUS_BAD_DEVICE;
    SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
    DropChannel(sim, board, channel, &later);
    const int32_t made = sim.nextHandle++;
    if (channel < kFirstGpiChannel) {
        SimPort& port = board.ports[static_cast<size_t>(channel)];
        int master = -1;
        std::string error;
        port.link = zarnsim::DeckLink::OpenPair(&master, &error);
        if (!port.link)
            return ZARN_STATUS_LINE_FAILED;
        const int32_t number = DeviceNumber(boardIndex, channel);
        if (sim.decks & (1LL << (number - 1)))
            port.deck = std::make_unique<zarnsim::SimDeck>(master, BoardRate(board), FramePeriod(sim, board));
        else
            ::close(master); // nothing is plugged into the port
        port.handle = made;
        sim.handles[made] = {HandleKind::Uart, boardIndex, channel};
        Note(sim, "DevConnect(%d)", number);
    } else {
        SimGpi& gpi = board.gpis[static_cast<size_t>(channel - kFirstGpiChannel)];
        gpi.handle = made;
        sim.handles[made] = {HandleKind::Gpi, boardIndex, channel};
        Note(sim, "GpiConnect(%d)", GpiNumber(boardIndex, channel - kFirstGpiChannel));
    }
    *handle = made;
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoInitDev(int32_t handle, int32_t deviceId, const ZarnPortRecord* record)
{
    SimState& sim = Sim();
    std::shared_ptr<zarnsim::DeckLink> link;
    {
        std::lock_guard lock(sim.lock);
        const HandleTarget* target = DeviceTarget(sim, handle, deviceId, HandleKind::Uart);
        if (!target || !record)
            return ZARN_STATUS_BAD_HANDLE;
        link = sim.board[static_cast<size_t>(target->board)].ports[static_cast<size_t>(target->channel)].link;
        Note(sim, "InitDev(%d, %d, %d, %d, %d, %d)", DeviceNumber(target->board, target->channel), record->baud,
             record->dataBits, record->parity, record->stopBits, record->protocol);
    }
    if (!link)
        return ZARN_STATUS_LINE_FAILED;
    const int32_t status = link->Configure(*record);
    if (status != ZARN_STATUS_OK)
        return status;
    // The deck learns the pre-roll time; a deck that is off learns it later.
    if (record->protocol == kDeckProtocol) {
        zarnsim::DeckBlock reply;
        link->Transact(Preset(zarnsim::kPrerollPreset, record->preRoll), &reply);
    }
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoGpiInit(int32_t handle, int32_t gpiId, const ZarnGpiRecord* record)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    const HandleTarget* target = DeviceTarget(sim, handle, gpiId, HandleKind::Gpi);
    if (!target || !record)
        return ZARN_STATUS_GPI_FAILED;
    SimGpi& gpi =
        sim.board[static_cast<size_t>(target->board)].gpis[static_cast<size_t>(target->channel - kFirstGpiChannel)];
    gpi.direction = record->direction;
    gpi.initialised = true;
    gpi.armed.clear();
    Note(sim, "GpiInit(%d, %d)", GpiNumber(target->board, target->channel - kFirstGpiChannel), record->direction);
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoDevDisconnect(int32_t handle, int32_t id)
{
    SimState& sim = Sim();
    std::vector<std::shared_ptr<void>> later;
    std::lock_guard lock(sim.lock);
    const auto found = sim.handles.find(handle);
    if (found == sim.handles.end() || found->second.kind == HandleKind::TimeCode ||
        found->second.board * kChannelsPerBoard + found->second.channel != id)
        return ZARN_STATUS_BAD_HANDLE;
    const HandleTarget target = found->second;
    SimBoard& board = sim.board[static_cast<size_t>(target.board)];
    DropChannel(sim, board, target.channel, &later);
    if (target.channel < kFirstGpiChannel)
        WriteText(board, ZARN_PORT_STATUS_OFFSET + ZARN_DECK_STRIDE * static_cast<uint32_t>(target.channel),
                  "Not Connected");
    Note(sim, "Disconnect(%d, %d)", target.board, target.channel);
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoDDRCom(int32_t handle, int32_t deviceId, int32_t command, int32_t first, int32_t second)
{
    {
        SimState& sim = Sim();
        std::lock_guard lock(sim.lock);
        Note(sim, "DDRCom(%d, %d, %d, %d)", DeviceNumber(deviceId / kChannelsPerBoard, deviceId % kChannelsPerBoard),
             command, first, second);
    }
    switch (command) {
    case ZARN_DECK_STOP: return DeckTransact(handle, deviceId, {Transport(zarnsim::kStopCommand)});
    case ZARN_DECK_JOG_FORWARD:
        return DeckTransact(handle, deviceId,
                            {Jog(zarnsim::kJogForwardCommand, second == ZARN_JOG_STILL ? 0 : first)});
    case ZARN_DECK_JOG_REVERSE:
        return DeckTransact(handle, deviceId,
                            {Jog(zarnsim::kJogReverseCommand, second == ZARN_JOG_STILL ? 0 : first)});
    default: return ZARN_STATUS_BAD_COMMAND;
    }
}

VARDO_EXPORT int32_t VardoDDRComAt(int32_t handle, int32_t deviceId, int32_t command, int32_t first, int32_t second,
                                   int32_t third)
{
    {
        SimState& sim = Sim();
        std::lock_guard lock(sim.lock);
        Note(sim, "DDRComAt(%d, %d, 0x%08x, 0x%x, 0x%x)",
             DeviceNumber(deviceId / kChannelsPerBoard, deviceId % kChannelsPerBoard), command,
             static_cast<uint32_t>(first), static_cast<uint32_t>(second), static_cast<uint32_t>(third));
    }
    std::vector<std::vector<uint8_t>> blocks;
    switch (command) {
    case ZARN_DECK_PLAY:
    case ZARN_DECK_RECORD:
        blocks = RangeBlocks(first, second);
        blocks.push_back(Transport(command == ZARN_DECK_PLAY ? zarnsim::kPlayCommand : zarnsim::kRecordCommand));
        break;
    case ZARN_DECK_PREROLL:
        blocks.push_back(Preset(zarnsim::kInPreset, first));
        blocks.push_back(Preset(zarnsim::kOutPreset, second));
        blocks.push_back(Transport(zarnsim::kPrerollCommand));
        break;
    case ZARN_DECK_STOP: blocks.push_back(Transport(zarnsim::kStopCommand)); break;
    case ZARN_DECK_FAST_FORWARD: blocks.push_back(Transport(zarnsim::kFastForwardCommand)); break;
    case ZARN_DECK_REWIND: blocks.push_back(Transport(zarnsim::kRewindCommand)); break;
    case ZARN_DECK_GOTO: blocks.push_back(Cue(first)); break;
    default: return ZARN_STATUS_BAD_COMMAND;
    }
    return DeckTransact(handle, deviceId, blocks);
}

VARDO_EXPORT int32_t VardoGetDDRStat(int32_t handle, int32_t deviceId, uint8_t* status)
{
    SimState& sim = Sim();
    std::shared_ptr<zarnsim::DeckLink> link;
    {
        std::lock_guard lock(sim.lock);
        const HandleTarget* target = DeviceTarget(sim, handle, deviceId, HandleKind::Uart);
        if (!target || !status)
            return ZARN_STATUS_BAD_HANDLE;
        link = sim.board[static_cast<size_t>(target->board)].ports[static_cast<size_t>(target->channel)].link;
        Note(sim, "GetDDRStat(%d)", DeviceNumber(target->board, target->channel));
    }
    std::memset(status, 0, ZARN_DDR_STATUS_BYTES);
    if (!link)
        return ZARN_STATUS_NO_REPLY;
    zarnsim::DeckBlock reply;
    const int32_t answer = link->Transact(
        zarnsim::EncodeDeckBlock(zarnsim::kSenseGroup, zarnsim::kStatusSense, {kStatusSenseAll}), &reply);
    if (answer == ZARN_STATUS_OK) {
        const size_t count = reply.data.size() < ZARN_DDR_STATUS_BYTES ? reply.data.size() : ZARN_DDR_STATUS_BYTES;
        std::memcpy(status, reply.data.data(), count);
    }
    return answer;
}

VARDO_EXPORT int32_t VardoGpiCom(int32_t handle, int32_t gpiId, int32_t first, int32_t second, int32_t third)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    const HandleTarget* target = DeviceTarget(sim, handle, gpiId, HandleKind::Gpi);
    if (!target)
        return ZARN_STATUS_BAD_HANDLE;
    const int32_t index = target->channel - kFirstGpiChannel;
    SimGpi& gpi = sim.board[static_cast<size_t>(target->board)].gpis[static_cast<size_t>(index)];
    Note(sim, "GpiCom(%d, %d, %d, %d)", GpiNumber(target->board, index), first, second, third);
    if (!gpi.initialised || gpi.direction != 1)
        return ZARN_STATUS_BAD_DEVICE;
    ++gpi.outputs;
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoGpiInput(int32_t handle, int32_t gpiId, const uint16_t* eventName)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    const HandleTarget* target = DeviceTarget(sim, handle, gpiId, HandleKind::Gpi);
    if (!target || !eventName)
        return ZARN_STATUS_BAD_HANDLE;
    const int32_t index = target->channel - kFirstGpiChannel;
    SimGpi& gpi = sim.board[static_cast<size_t>(target->board)].gpis[static_cast<size_t>(index)];
    if (!gpi.initialised || gpi.direction != 0)
        return ZARN_STATUS_BAD_DEVICE;
    gpi.armed.clear();
    for (size_t i = 0; i + 1 < ZARN_EVENT_NAME_UNITS && eventName[i] != 0; ++i)
        gpi.armed.push_back(static_cast<char16_t>(eventName[i]));
    Note(sim, "GpiInput(%d)", GpiNumber(target->board, index));
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoTCGetInfo(int32_t boardIndex, uint8_t* record)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!ValidBoard(boardIndex) || !sim.board[static_cast<size_t>(boardIndex)].open || !record)
        return ZARN_STATUS_NO_BOARD;
    SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
    const int32_t drop = sim.tcDrop != 0 ? 1 : 0;
    std::memcpy(board.tcRecord.data() + ZARN_TC_READER0_DROP, &drop, sizeof drop);
    std::memcpy(board.tcRecord.data() + ZARN_TC_READER1_DROP, &drop, sizeof drop);
    std::memcpy(record, board.tcRecord.data(), board.tcRecord.size());
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoTCConnect(int32_t boardIndex, int32_t* handle)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!ValidBoard(boardIndex) || !sim.board[static_cast<size_t>(boardIndex)].open || !handle)
        return ZARN_STATUS_NO_BOARD;
    SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
    sim.handles.erase(board.tcHandle);
    board.tcHandle = sim.nextHandle++;
    sim.handles[board.tcHandle] = {HandleKind::TimeCode, boardIndex, 0};
    *handle = board.tcHandle;
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoTCInit(int32_t boardIndex, int32_t handle, const uint8_t* record)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    const HandleTarget* target = Target(sim, handle, HandleKind::TimeCode);
    if (!target || target->board != boardIndex || !record)
        return ZARN_STATUS_BAD_HANDLE;
    SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
    std::memcpy(board.tcRecord.data(), record, board.tcRecord.size());
    int32_t reader0 = 0;
    int32_t reader1 = 0;
    int32_t is25 = 0;
    std::memcpy(&reader0, record + ZARN_TC_READER0_ON, sizeof reader0);
    std::memcpy(&reader1, record + ZARN_TC_READER1_ON, sizeof reader1);
    std::memcpy(&is25, record + ZARN_TC_25_FRAMES, sizeof is25);
    board.tcRunning = reader0 != 0 || reader1 != 0;
    board.is25Frames = is25 != 0;
    for (SimPort& port : board.ports)
        if (port.deck)
            port.deck->SetRate(BoardRate(board), FramePeriod(sim, board));
    Note(sim, "TCInit(%d, %d, %d, %d)", boardIndex, reader0, reader1, is25);
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoTCDisconnect(int32_t handle, int32_t boardIndex)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    const HandleTarget* target = Target(sim, handle, HandleKind::TimeCode);
    if (!target || target->board != boardIndex)
        return ZARN_STATUS_BAD_HANDLE;
    SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
    sim.handles.erase(handle);
    board.tcHandle = 0;
    board.tcRunning = false;
    WriteWord(board, ZARN_SYSTEM_TC_OFFSET, 0);
    return ZARN_STATUS_OK;
}

VARDO_EXPORT int32_t VardoUnmap(int32_t boardIndex, ZarnBoardRecord* record)
{
    SimState& sim = Sim();
    std::thread frames;
    std::vector<std::shared_ptr<void>> later;
    {
        std::lock_guard lock(sim.lock);
        Note(sim, "Unmap(%d)", boardIndex);
        if (!ValidBoard(boardIndex) || !sim.board[static_cast<size_t>(boardIndex)].open)
            return ZARN_STATUS_NO_BOARD;
        SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
        for (int32_t channel = 0; channel < kFirstGpiChannel + ZARN_GPIS_PER_BOARD; ++channel)
            DropChannel(sim, board, channel, &later);
        sim.handles.erase(board.tcHandle);
        board.tcHandle = 0;
        board.tcRunning = false;
        sim.stopFrames[static_cast<size_t>(boardIndex)] = true;
        frames = std::move(board.frames);
    }
    sim.framesStop.notify_all();
    if (frames.joinable())
        frames.join();
    later.clear();
    std::lock_guard lock(sim.lock);
    SimBoard& board = sim.board[static_cast<size_t>(boardIndex)];
    ::munmap(board.memory, ZARN_MEMORY_BYTES);
    ::close(board.memoryFd);
    board.memory = nullptr;
    board.memoryFd = -1;
    board.open = false;
    board.is25Frames = false;
    board.tcRecord.fill(0);
    if (record)
        record->memory = -1;
    return ZARN_STATUS_OK;
}

// ---- the simulation's own entries ----

ZARNSIM_EXPORT void zarnSimSet(const char* key, long long value)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    const std::string name = key ? key : "";
    if (name == "boards")
        sim.boards = value < 0 ? 0 : (value > ZARN_MAX_BOARDS ? ZARN_MAX_BOARDS : value);
    else if (name == "decks")
        sim.decks = value;
    else if (name == "frame_us")
        sim.frameMicros = value;
    else if (name == "tc_drop")
        sim.tcDrop = value;
    else if (name == "tc_word")
        sim.tcWord = value;
    else if (name == "record")
        sim.recording = value != 0;
    else if (name == "bad_sums" || name == "short_replies") {
        for (SimBoard& board : sim.board)
            for (SimPort& port : board.ports)
                if (port.deck)
                    port.deck->SpoilReplies(name == "bad_sums" ? static_cast<int32_t>(value) : 0,
                                            name == "short_replies" ? static_cast<int32_t>(value) : 0);
    }
}

ZARNSIM_EXPORT long long zarnSimKnob(const char* key, long long fallback)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    const std::string name = key ? key : "";
    if (name == "boards")
        return sim.boards;
    if (name == "decks")
        return sim.decks;
    if (name == "frame_us")
        return sim.frameMicros;
    if (name == "tc_drop")
        return sim.tcDrop;
    if (name == "tc_word")
        return sim.tcWord;
    return fallback;
}

ZARNSIM_EXPORT int32_t zarnSimRecordCount()
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    return static_cast<int32_t>(sim.record.size());
}

ZARNSIM_EXPORT int32_t zarnSimRecordLine(int32_t index, char* buffer, int32_t size)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (index < 0 || static_cast<size_t>(index) >= sim.record.size() || !buffer || size <= 0)
        return -1;
    const std::string& line = sim.record[static_cast<size_t>(index)];
    std::snprintf(buffer, static_cast<size_t>(size), "%s", line.c_str());
    return static_cast<int32_t>(line.size());
}

ZARNSIM_EXPORT void zarnSimClearRecord()
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    sim.record.clear();
}

ZARNSIM_EXPORT int32_t zarnSimRaiseGpi(int32_t boardIndex, int32_t index)
{
    SimState& sim = Sim();
    VardoEventFn setEvent = nullptr;
    void* context = nullptr;
    std::u16string name;
    {
        std::lock_guard lock(sim.lock);
        if (!ValidBoard(boardIndex) || index < 0 || index >= ZARN_GPIS_PER_BOARD)
            return 0;
        const SimGpi& gpi = sim.board[static_cast<size_t>(boardIndex)].gpis[static_cast<size_t>(index)];
        if (!gpi.initialised || gpi.direction != 0 || gpi.armed.empty() || !sim.setEvent)
            return 0;
        setEvent = sim.setEvent;
        context = sim.eventContext;
        name = gpi.armed;
        Note(sim, "GpiRaised(%d)", GpiNumber(boardIndex, index));
    }
    std::vector<uint16_t> units(name.begin(), name.end());
    units.push_back(0);
    setEvent(context, units.data());
    return 1;
}

ZARNSIM_EXPORT long long zarnSimGpoCount(int32_t boardIndex, int32_t index)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!ValidBoard(boardIndex) || index < 0 || index >= ZARN_GPIS_PER_BOARD)
        return 0;
    return sim.board[static_cast<size_t>(boardIndex)].gpis[static_cast<size_t>(index)].outputs;
}

ZARNSIM_EXPORT int32_t zarnSimDeckFrame(int32_t boardIndex, int32_t port)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    SimPort* found = SimPortOf(sim, boardIndex, port);
    return found && found->deck ? found->deck->Frame() : -1;
}

ZARNSIM_EXPORT int32_t zarnSimDeckMode(int32_t boardIndex, int32_t port)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    SimPort* found = SimPortOf(sim, boardIndex, port);
    return found && found->deck ? static_cast<int32_t>(found->deck->GetMode()) : -1;
}

ZARNSIM_EXPORT int32_t zarnSimSetDeckTimeCode(int32_t boardIndex, int32_t port, uint32_t word)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    SimPort* found = SimPortOf(sim, boardIndex, port);
    if (!found || !found->deck)
        return 0;
    found->deck->SetTimeCode(word);
    return 1;
}

ZARNSIM_EXPORT long long zarnSimDeckBlocks(int32_t boardIndex, int32_t port)
{
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    SimPort* found = SimPortOf(sim, boardIndex, port);
    return found && found->deck ? found->deck->BlocksTaken() : -1;
}
