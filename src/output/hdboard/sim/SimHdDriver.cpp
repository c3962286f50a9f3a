// The simulated HD boards (SimHdDriver.h): the 30 entries of the HD board
// driver over boards kept in memory.

#include "SimHdDriver.h"

#include "output/hdboard/HdDriverAbi.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kMaxSimBoards = 4;
constexpr uint32_t kSimHdModeBit = 0x8000;
constexpr uint32_t kSimFirmware = 5u << 16;
constexpr uint32_t kSimAligned = 1u << 20; // counters 1 and 0
constexpr uint32_t kSimToHd = 0xA0000000, kSimToSd = 0x80000000;
constexpr int32_t kSimUnknownCode = 99;
constexpr int32_t kSimNotOpen = -3;
constexpr long long kSimDefaultDepth = 3;
constexpr long long kSimPrerollFrames = 16;

struct SimStandard
{
    int32_t code;
    uint32_t width;
    uint32_t height;
    long long rateNumerator;
    long long rateDenominator;
    bool hd;
};
constexpr SimStandard kSimStandards[] = {
    {3, 720, 486, 30000, 1001, false},   {4, 720, 576, 25, 1, false},     {26, 1920, 1080, 30000, 1001, true},
    {25, 1920, 1080, 30, 1, true},       {11, 1280, 720, 60, 1, true},    {12, 1280, 720, 60000, 1001, true},
};

const SimStandard* FindSimStandard(int32_t code)
{
    for (const SimStandard& s : kSimStandards)
        if (s.code == code)
            return &s;
    return nullptr;
}

struct SimBoard
{
    std::map<uint64_t, uint32_t> registers;
    bool open = false;
    int32_t code = 26;
    SolvaneHDNotifyFn notify = nullptr;
    bool entered = false;   // animation mode: writes queue for air
    bool animating = false; // the player runs
    std::deque<int32_t> queue;
    int32_t nextNumber = 0;
    long long written = 0;
    long long aired = 0;
    long long late = 0;
    uint32_t gpioState = 0;
    uint32_t gpoLevels = 0;
    uint32_t inputs = 0xFFFF;
    int eventFd = -1;
    std::thread player;
};

struct SimState
{
    std::mutex lock; // guards everything below but the knobs and the record
    std::condition_variable wake;
    SimBoard boards[kMaxSimBoards];
    std::mutex knobLock;
    std::map<std::string, long long> knobs;
    std::mutex recordLock;
    std::vector<std::string> record;
};

SimState& Sim()
{
    static SimState* state = new SimState();
    return *state;
}

long long Knob(const char* key, long long fallback)
{
    std::lock_guard lock(Sim().knobLock);
    const auto it = Sim().knobs.find(key);
    return it == Sim().knobs.end() ? fallback : it->second;
}

void SetKnob(const char* key, long long value)
{
    std::lock_guard lock(Sim().knobLock);
    Sim().knobs[key] = value;
}

// Takes one of a counted knob's events: true when the knob was above 0 (it
// goes down by one) or -1 (always).
bool TakeKnob(const char* key)
{
    std::lock_guard lock(Sim().knobLock);
    long long& value = Sim().knobs[key];
    if (value == -1)
        return true;
    if (value <= 0)
        return false;
    --value;
    return true;
}

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...)
{
    if (Knob("record", 1) == 0)
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard lock(Sim().recordLock);
    Sim().record.emplace_back(line);
}

int32_t BoardCount()
{
    return static_cast<int32_t>(std::clamp(Knob("boards", 0), 0LL, static_cast<long long>(kMaxSimBoards)));
}

bool Exists(int32_t board)
{
    return board >= 0 && board < BoardCount();
}

uint64_t RegisterKey(int32_t bar, uint32_t offset)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(bar)) << 32) | offset;
}

uint32_t& Reg(SimBoard& b, int32_t bar, uint32_t offset)
{
    return b.registers[RegisterKey(bar, offset)];
}

void Message(char* buffer, const char* text)
{
    if (buffer)
        std::snprintf(buffer, SOLVANEHD_TEXT_BYTES, "%s", text);
}

// The player's frame period in microseconds, 0 when frames air as written.
long long FramePeriodUs(const SimBoard& b)
{
    const long long knob = Knob("frame_us", -1);
    if (knob >= 0)
        return knob;
    const SimStandard* s = FindSimStandard(b.code);
    if (!s)
        return 33367;
    return 1000000LL * s->rateDenominator / s->rateNumerator;
}

// One board's play-out: a frame off the queue each frame period, reported
// on air through the program's notification (outside the lock).
void RunPlayer(int32_t board)
{
    SimState& sim = Sim();
    SimBoard& b = sim.boards[board];
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(sim.lock);
    while (b.animating) {
        const long long period = FramePeriodUs(b);
        if (period == 0) {
            sim.wake.wait(lock, [&] { return !b.animating || !b.queue.empty(); });
        } else {
            next += std::chrono::microseconds(period);
            sim.wake.wait_until(lock, next, [&] { return !b.animating; });
        }
        if (!b.animating)
            break;
        if (b.queue.empty()) {
            ++b.late;
            continue;
        }
        const int32_t frame = b.queue.front();
        b.queue.pop_front();
        sim.wake.notify_all();
        if (TakeKnob("drop_frames"))
            continue;
        ++b.aired;
        const SolvaneHDNotifyFn notify = b.notify;
        lock.unlock();
        if (notify)
            notify(SOLVANEHD_NOTIFY_FRAME_ON_AIR, board, frame);
        lock.lock();
    }
}

// Ends a board's play-out (the caller holds no lock).
void StopPlayer(int32_t board)
{
    SimState& sim = Sim();
    std::thread player;
    {
        std::lock_guard lock(sim.lock);
        SimBoard& b = sim.boards[board];
        b.animating = false;
        b.entered = false;
        b.queue.clear();
        player = std::move(b.player);
    }
    sim.wake.notify_all();
    if (player.joinable())
        player.join();
}

void PowerOn(int32_t board)
{
    StopPlayer(board);
    std::lock_guard lock(Sim().lock);
    SimBoard& b = Sim().boards[board];
    if (b.eventFd >= 0)
        ::close(b.eventFd);
    const bool sd = ((Knob("sd_mode_mask", 0) >> board) & 1) != 0;
    b.registers.clear();
    Reg(b, 0, 0x3C) = (sd ? 0u : kSimHdModeBit) | kSimFirmware;
    Reg(b, 0, 0x2C) = kSimAligned;
    Reg(b, 2, 0x6C) = 950;
    Reg(b, 2, 0x70) = 3;
    Reg(b, 2, 0x134) = 0x00012345;
    b.open = false;
    b.code = sd ? 3 : 26;
    b.notify = nullptr;
    b.nextNumber = 0;
    b.written = b.aired = b.late = 0;
    b.gpioState = b.gpoLevels = 0;
    b.inputs = 0xFFFF;
    b.eventFd = -1;
}

// Every player ends before the library leaves the process.
__attribute__((destructor)) void StopAllPlayers()
{
    for (int32_t board = 0; board < kMaxSimBoards; ++board)
        StopPlayer(board);
}

int32_t Write(int32_t board, const uint8_t* frame, int32_t number, const char* name)
{
    if (!Exists(board) || !frame)
        return kSimNotOpen;
    if (TakeKnob("busy_writes"))
        return SOLVANEHD_WRITE_BUSY;
    SimState& sim = Sim();
    std::lock_guard lock(sim.lock);
    SimBoard& b = sim.boards[board];
    if (!b.open)
        return kSimNotOpen;
    if (b.entered) {
        // Before the start the board takes a preroll; once playing, its depth.
        const long long room = b.animating ? std::max(1LL, Knob("depth", kSimDefaultDepth)) : kSimPrerollFrames;
        if (static_cast<long long>(b.queue.size()) >= room)
            return SOLVANEHD_WRITE_BUSY;
        b.queue.push_back(number >= 0 ? number : b.nextNumber);
        b.nextNumber = (number >= 0 ? number : b.nextNumber) + 1;
        sim.wake.notify_all();
    } else {
        Record("%s(%d)", name, board);
    }
    ++b.written;
    return 0;
}

} // namespace

// ---- the driver's entries ----

HDSIM_EXPORT int32_t DSolvaneHDCountCards(int32_t* count, char* buffer)
{
    const int32_t n = BoardCount();
    if (count)
        *count = n;
    Message(buffer, n > 0 ? "" : "no boards");
    return n;
}

HDSIM_EXPORT int32_t DSolvaneHDOpen(int32_t board, char* buffer)
{
    Record("Open(%d)", board);
    if (!Exists(board) || Knob("open_fails", 0) != 0) {
        Message(buffer, "board not found");
        return 0;
    }
    std::lock_guard lock(Sim().lock);
    Sim().boards[board].open = true;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDClose(int32_t board)
{
    Record("Close(%d)", board);
    if (!Exists(board))
        return 0;
    StopPlayer(board);
    std::lock_guard lock(Sim().lock);
    Sim().boards[board].open = false;
    Sim().boards[board].notify = nullptr;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDSetRegister(int32_t board, int32_t bar, uint32_t offset, uint32_t value,
                                           int32_t operation)
{
    Record("SetRegister(%d, %d, 0x%x, 0x%08x, %d)", board, bar, offset, value, operation);
    if (!Exists(board) || (bar != 0 && bar != 2) || operation < 0 || operation > 2)
        return 0;
    std::lock_guard lock(Sim().lock);
    SimBoard& b = Sim().boards[board];
    uint32_t& reg = Reg(b, bar, offset);
    if (bar == 0 && offset == 0 && operation == SOLVANEHD_REG_WRITE && (value == kSimToHd || value == kSimToSd)) {
        const bool hd = value == kSimToHd;
        uint32_t& status = Reg(b, 0, 0x3C);
        status = hd ? (status | kSimHdModeBit) : (status & ~kSimHdModeBit);
        b.code = hd ? 26 : 3;
    }
    if (bar == 0 && offset == 0x2C) {
        // Starting or stepping the alignment moves the frame counters.
        reg = TakeKnob("misaligned") ? 0u : kSimAligned;
        return 1;
    }
    if (operation == SOLVANEHD_REG_WRITE)
        reg = value;
    else if (operation == SOLVANEHD_REG_OR)
        reg |= value;
    else
        reg &= value;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDGetRegister(int32_t board, int32_t bar, uint32_t offset, uint32_t* value)
{
    if (!value)
        return 0;
    *value = 0;
    if (!Exists(board) || (bar != 0 && bar != 2))
        return 0;
    std::lock_guard lock(Sim().lock);
    *value = Reg(Sim().boards[board], bar, offset);
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDGetVideoStandard(int32_t board, int32_t* code)
{
    if (!code || !Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    *code = Knob("unknown_code", 0) != 0 ? kSimUnknownCode : Sim().boards[board].code;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDSetVideoStandard(int32_t board, int32_t code, char* buffer)
{
    Record("SetVideoStandard(%d, %d)", board, code);
    if (!Exists(board))
        return 0;
    if (TakeKnob("refuse_standard")) {
        Message(buffer, "standard refused");
        return 0;
    }
    std::lock_guard lock(Sim().lock);
    SimBoard& b = Sim().boards[board];
    const SimStandard* s = FindSimStandard(code);
    const bool hd = (Reg(b, 0, 0x3C) & kSimHdModeBit) != 0;
    if (!b.open || !s || s->hd != hd) {
        Message(buffer, !s ? "unknown standard" : "standard of the other mode");
        return 0;
    }
    b.code = code;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDGetFrameValues(int32_t board, uint32_t* frameBytes, uint32_t* width, uint32_t* height)
{
    if (!Exists(board) || !frameBytes || !width || !height)
        return 0;
    std::lock_guard lock(Sim().lock);
    const SimStandard* s = FindSimStandard(Sim().boards[board].code);
    *width = s ? s->width : 0;
    *height = s ? s->height : 0;
    *frameBytes = *width * *height * 4u;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDWriteFrame(int32_t board, const uint8_t* frame)
{
    return Write(board, frame, -1, "WriteFrame");
}

HDSIM_EXPORT int32_t DSolvaneHDWriteFrameExt(int32_t board, const uint8_t* frame, int32_t frameNumber)
{
    return Write(board, frame, frameNumber, "WriteFrameExt");
}

HDSIM_EXPORT int32_t DSolvaneHDEnterAnimation(int32_t board)
{
    Record("EnterAnimation(%d)", board);
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    Sim().boards[board].entered = Sim().boards[board].open;
    return Sim().boards[board].entered ? 1 : 0;
}

HDSIM_EXPORT int32_t DSolvaneHDStartAnimation(int32_t board)
{
    Record("StartAnimation(%d)", board);
    if (!Exists(board) || Knob("start_fails", 0) != 0)
        return 0;
    std::lock_guard lock(Sim().lock);
    SimBoard& b = Sim().boards[board];
    if (!b.open)
        return 0;
    // The frames written since EnterAnimation are the first to air.
    if (b.animating)
        return 1;
    b.entered = true;
    b.animating = true;
    b.player = std::thread(RunPlayer, board);
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDExitAnimation(int32_t board)
{
    Record("ExitAnimation(%d)", board);
    if (!Exists(board))
        return 0;
    // The frames the board still holds go to air first.
    for (;;) {
        std::unique_lock lock(Sim().lock);
        SimBoard& b = Sim().boards[board];
        if (!b.animating || b.queue.empty() || FramePeriodUs(b) > 1000000)
            break;
        Sim().wake.wait_for(lock, std::chrono::microseconds(FramePeriodUs(b) + 1000));
    }
    StopPlayer(board);
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDStopAnimation(int32_t board)
{
    Record("StopAnimation(%d)", board);
    if (!Exists(board))
        return 0;
    StopPlayer(board);
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDSetGPIOState(int32_t board, uint32_t state, int32_t reserved)
{
    Record("SetGPIOState(%d, %u, %d)", board, state, reserved);
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    Sim().boards[board].gpioState = state;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDSetGPIO(int32_t board, int32_t pin, int32_t level)
{
    Record("SetGPIO(%d, %d, %d)", board, pin, level);
    if (!Exists(board) || pin < 0 || pin > 31)
        return 0;
    std::lock_guard lock(Sim().lock);
    uint32_t& levels = Sim().boards[board].gpoLevels;
    levels = level != 0 ? (levels | (1u << pin)) : (levels & ~(1u << pin));
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDGetGPIO(int32_t board, uint32_t* inputs)
{
    if (!inputs || !Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    *inputs = Sim().boards[board].inputs;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDStoreSettings(int32_t board, char*)
{
    Record("StoreSettings(%d)", board);
    return Exists(board) ? 1 : 0;
}

HDSIM_EXPORT int32_t DSolvaneHDReStoreSettings(int32_t board, char*)
{
    Record("ReStoreSettings(%d)", board);
    return Exists(board) ? 1 : 0;
}

HDSIM_EXPORT int32_t DSolvaneHDCaptureFrame(int32_t board, uint8_t* destination, int32_t firstSwitch,
                                            int32_t secondSwitch, int32_t argument)
{
    Record("CaptureFrame(%d, %d, %d, %d)", board, firstSwitch, secondSwitch, argument);
    uint32_t bytes = 0, width = 0, height = 0;
    if (!destination || !DSolvaneHDGetFrameValues(board, &bytes, &width, &height))
        return 0;
    std::memset(destination, 0x80, bytes);
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDLoadAudioFile(int32_t board, const char* file)
{
    Record("LoadAudioFile(%d, %s)", board, file ? file : "(null)");
    return Exists(board) && file ? 1 : 0;
}

HDSIM_EXPORT int32_t DSolvaneHDPlayAudioFile(int32_t board)
{
    Record("PlayAudioFile(%d)", board);
    return Exists(board) ? 1 : 0;
}

HDSIM_EXPORT int32_t DSolvaneHDStopPlayAudioFile(int32_t board)
{
    Record("StopPlayAudioFile(%d)", board);
    return Exists(board) ? 1 : 0;
}

HDSIM_EXPORT int32_t DSolvaneHDUnLoadAudioFile(int32_t board)
{
    Record("UnLoadAudioFile(%d)", board);
    return Exists(board) ? 1 : 0;
}

HDSIM_EXPORT int32_t DSolvaneHDSetNotifyFunc(int32_t board, SolvaneHDNotifyFn notify)
{
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    Sim().boards[board].notify = notify;
    return 1;
}

HDSIM_EXPORT int32_t DSolvaneHDCreateGPIOEvent(int32_t board, int32_t* descriptor)
{
    if (!descriptor || !Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    SimBoard& b = Sim().boards[board];
    if (b.eventFd < 0)
        b.eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    *descriptor = b.eventFd;
    return b.eventFd >= 0 ? 1 : 0;
}

HDSIM_EXPORT int32_t DSolvaneHDDeleteGPIOEvent(int32_t board, int32_t descriptor)
{
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    SimBoard& b = Sim().boards[board];
    if (b.eventFd < 0 || b.eventFd != descriptor)
        return 0;
    ::close(b.eventFd);
    b.eventFd = -1;
    return 1;
}

// The boards have no DMA events.
HDSIM_EXPORT int32_t DSolvaneHDCreateDMAEvent(int32_t, int32_t* descriptor)
{
    if (descriptor)
        *descriptor = -1;
    return 0;
}

HDSIM_EXPORT int32_t DSolvaneHDDeleteDMAEvent(int32_t, int32_t)
{
    return 0;
}

HDSIM_EXPORT int32_t DSolvaneHDSetBGRA(int32_t board, int32_t on)
{
    Record("SetBGRA(%d, %d)", board, on);
    return Exists(board) ? 1 : 0;
}

// ---- the simulation's own ----

HDSIM_EXPORT void hdSimSet(const char* key, long long value)
{
    if (!key)
        return;
    SetKnob(key, value);
    if (std::strcmp(key, "boards") == 0)
        for (int32_t board = 0; board < kMaxSimBoards; ++board)
            PowerOn(board);
}

HDSIM_EXPORT long long hdSimKnob(const char* key, long long fallback)
{
    return key ? Knob(key, fallback) : fallback;
}

HDSIM_EXPORT int32_t hdSimRecordCount()
{
    std::lock_guard lock(Sim().recordLock);
    return static_cast<int32_t>(Sim().record.size());
}

HDSIM_EXPORT int32_t hdSimRecordLine(int32_t index, char* buffer, int32_t size)
{
    std::lock_guard lock(Sim().recordLock);
    if (index < 0 || index >= static_cast<int32_t>(Sim().record.size()) || !buffer || size < 1)
        return -1;
    const std::string& line = Sim().record[static_cast<size_t>(index)];
    const size_t kept = std::min(line.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, line.data(), kept);
    buffer[kept] = '\0';
    return static_cast<int32_t>(line.size());
}

HDSIM_EXPORT void hdSimClearRecord()
{
    std::lock_guard lock(Sim().recordLock);
    Sim().record.clear();
}

HDSIM_EXPORT uint32_t hdSimRegister(int32_t board, int32_t bar, uint32_t offset)
{
    uint32_t value = 0;
    DSolvaneHDGetRegister(board, bar, offset, &value);
    return value;
}

HDSIM_EXPORT void hdSimPokeRegister(int32_t board, int32_t bar, uint32_t offset, uint32_t value)
{
    if (!Exists(board))
        return;
    std::lock_guard lock(Sim().lock);
    Reg(Sim().boards[board], bar, offset) = value;
}

HDSIM_EXPORT long long hdSimFramesWritten(int32_t board)
{
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    return Sim().boards[board].written;
}

HDSIM_EXPORT long long hdSimFramesAired(int32_t board)
{
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    return Sim().boards[board].aired;
}

HDSIM_EXPORT long long hdSimLateFrames(int32_t board)
{
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    return Sim().boards[board].late;
}

HDSIM_EXPORT void hdSimSetInputs(int32_t board, uint32_t inputs)
{
    if (!Exists(board))
        return;
    std::lock_guard lock(Sim().lock);
    SimBoard& b = Sim().boards[board];
    b.inputs = inputs;
    if (b.eventFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(b.eventFd, &one, sizeof one);
    }
}

HDSIM_EXPORT uint32_t hdSimGpioState(int32_t board)
{
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    return Sim().boards[board].gpioState;
}

HDSIM_EXPORT uint32_t hdSimGpoLevels(int32_t board)
{
    if (!Exists(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    return Sim().boards[board].gpoLevels;
}
