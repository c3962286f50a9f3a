// The simulated SD boards: the library's 23 entries over the boards' state.

#include "SimSdBoard.h"

#include "output/sdboard/SdBoardAbi.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kSimMaxBoards = 4;
constexpr int32_t kSimLineWidth = 720;
constexpr int32_t kSimMaxLines = 576;
constexpr int32_t kSimDefaultProduct = 2048;
constexpr uint32_t kSimSqueezeRecordAddress = 0x1100;
constexpr uint32_t kSimVersionAddress = 0x1700;
constexpr int32_t kSimTransferWord = 4, kSimSqueezeWord = 11, kSimVersionWord = 17;
constexpr int32_t kSimMaxRecorded = 100000;
constexpr int32_t kSimInfoReady = 8;

struct SimBoard
{
    // Where the board reports its GPI changes (DRegisterGPIOCallBack).
    BlixGpioCallback gpio = nullptr;
    void* gpioContext = nullptr;
    bool booted = false;
    bool lines625 = true;
    bool fieldPlayback = false;
    uint32_t transferStatus = 0;
    int32_t busyReads = 0;
    bool squeezePlaying = false;
    int32_t version = 0;
    uint32_t squeezeRecord[16] = {};
    std::vector<uint32_t> picture = std::vector<uint32_t>(static_cast<size_t>(kSimLineWidth) * kSimMaxLines, 0u);
    std::deque<std::string> replies;
    int32_t frameTable[16] = {};
    // The field buffers locked for playback, and the fields the BA command
    // asked for (-1: until a break).
    uint32_t** fieldTable = nullptr;
    long long fieldsLeft = -1;
    long long playedFields = 0;
    // Fields that showed a frame longer than its two (counted once a new frame comes).
    int32_t shownFrame = -1;
    long long shownFields = 0;
    std::atomic<long long> missedFields{0};
    // The field event: a thread signals at the board's field rate.
    BlixFieldSignal signal = nullptr;
    void* context = nullptr;
    std::thread fieldThread;
    std::condition_variable fieldWake;
    bool fieldStop = false;
    std::atomic<long long> fields{0};
};

void SimStopFields(SimBoard& board, std::unique_lock<std::mutex>& lock);

struct SimState
{
    // The field threads end before the boards go (the library is unloaded).
    ~SimState()
    {
        std::unique_lock guard(lock);
        for (SimBoard& board : boards)
            SimStopFields(board, guard);
    }
    std::mutex lock; // guards the boards
    std::mutex knobLock; // guards knobs
    std::map<std::string, long long> knobs;
    std::string drive; // the folder the board's "C:\\" names, under knobLock
    std::mutex recordLock; // guards record
    std::vector<std::string> record;
    SimBoard boards[kSimMaxBoards];
};

SimState& Sim()
{
    static SimState state;
    return state;
}

int32_t SimBoards()
{
    return static_cast<int32_t>(std::clamp<long long>(sdsim::Knob("boards", 0), 0, kSimMaxBoards));
}

bool SimValid(int32_t board)
{
    return board >= 0 && board < SimBoards();
}

std::string SimArgs(std::initializer_list<std::string> parts)
{
    std::string line;
    for (const std::string& part : parts)
        line += (line.empty() ? "" : ", ") + part;
    return line;
}

std::string SimNumber(long long value)
{
    return std::to_string(value);
}

void SimRecordCall(const char* name, std::initializer_list<std::string> args)
{
    if (sdsim::Recording())
        sdsim::Record(std::string(name) + "(" + SimArgs(args) + ")");
}

void SimBusy(SimBoard& board)
{
    board.busyReads = static_cast<int32_t>(sdsim::Knob("busy_reads", 2));
}

// The commands of one written text, each "\OP\field...\\"; false when the
// text is not framed as commands.
bool SimParse(const std::string& text, std::vector<std::vector<std::string>>* commands)
{
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '\\' || at + 3 > text.size())
            return false;
        std::vector<std::string> command{text.substr(at + 1, 2)};
        at += 3;
        bool closed = false;
        while (at < text.size()) {
            if (text[at] != '\\')
                return false;
            if (at + 1 < text.size() && text[at + 1] == '\\') {
                at += 2;
                closed = true;
                break;
            }
            const size_t end = text.find('\\', at + 1);
            if (end == std::string::npos)
                return false;
            command.push_back(text.substr(at + 1, end - at - 1));
            at = end;
        }
        if (!closed)
            return false;
        commands->push_back(std::move(command));
    }
    return !commands->empty();
}

// The words of a transfer file (little-endian 32-bit); empty when missing.
std::vector<uint32_t> SimReadWords(const std::string& path)
{
    std::vector<uint32_t> words;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return words;
    unsigned char bytes[4];
    while (std::fread(bytes, 1, 4, file) == 4)
        words.push_back(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    std::fclose(file);
    return words;
}

// A crawl or roll the board loads from its transfer files ("\ME\RB\rate\L\[C:\File<b>]\repeat\\"):
// recorded as "transfer(board, RB, rate, repeat, glyphs, rows, placements, pauses)",
// or "transfer(board, RB, missing)" when its files are not there.
void SimLoadTransfer(int32_t board, const std::vector<std::string>& command)
{
    if (!sdsim::Recording() || command.size() < 6)
        return;
    const std::string head = "transfer(" + std::to_string(board) + ", " + command[1] + ", ";
    // The bracketed file stem holds backslashes of its own: its fields are
    // joined again up to the one that closes the bracket.
    std::string stem;
    size_t at = 4;
    for (; at < command.size(); ++at) {
        stem += (stem.empty() ? "" : "\\") + command[at];
        if (!stem.empty() && stem.back() == ']')
            break;
    }
    const std::string prefix = "[C:\\";
    if (at + 1 >= command.size() || stem.size() < prefix.size() + 1 || stem.compare(0, prefix.size(), prefix) != 0)
        return sdsim::Record(head + "bad name)");
    const std::string repeat = command[at + 1];
    stem = stem.substr(prefix.size(), stem.size() - prefix.size() - 1);
    std::string drive;
    {
        std::lock_guard lock(Sim().knobLock);
        drive = Sim().drive;
    }
    const std::string base = drive + "/" + stem;
    const std::vector<uint32_t> glyphIndex = SimReadWords(base + "2.tfr");
    const std::vector<uint32_t> layout = SimReadWords(base + "3.tfr");
    const std::vector<uint32_t> pauses = SimReadWords(base + "4.tfr");
    if (glyphIndex.empty() || layout.size() < 5 || pauses.size() < 7)
        return sdsim::Record(head + "missing)");
    long long rows = 0;
    long long placements = 0;
    for (size_t at = 5; at + 3 <= layout.size(); ++rows) {
        const uint32_t count = layout[at + 2];
        placements += count;
        at += 3 + static_cast<size_t>(count) * 3;
    }
    sdsim::Record(head + SimArgs({command[2], repeat, SimNumber(static_cast<long long>(glyphIndex.size()) - 1),
                                  SimNumber(rows), SimNumber(placements), SimNumber(pauses[4])})
                  + ")");
}

// What a board does with one command.
void SimObey(int32_t index, SimBoard& board, const std::vector<std::string>& command)
{
    const std::string& op = command[0];
    if (op == "SN") {
        board.replies.push_back("SIM" + std::to_string(board.version) + "-" + std::to_string(index + 1));
    } else if (op == "BA" && command.size() > 1 && command[1] != "B") {
        board.fieldPlayback = true;
        board.playedFields = 0;
        board.shownFrame = -1;
        board.shownFields = 0;
        board.fieldsLeft = command.size() > 2 ? std::atoll(command[2].c_str()) : -1;
        SimBusy(board);
    } else if (op == "ME") {
        if (command.size() > 1 && (command[1] == "RB" || command[1] == "CB")) {
            board.transferStatus = 1;
            SimLoadTransfer(index, command);
        }
        SimBusy(board);
    } else if (op == "VM") {
        SimBusy(board);
    } else if (op == "PB" || op == "UA") {
        board.transferStatus = 0;
    } else if (op == "SQ" && command.size() > 1 && command[1] == "P") {
        // A squeeze play runs for a while: the board is busy meanwhile.
        board.squeezePlaying = true;
        SimBusy(board);
    } else if (op == "S5") {
        board.lines625 = false;
    } else if (op == "S6") {
        board.lines625 = true;
    }
}

void SimFieldLoop(int32_t index)
{
    SimState& sim = Sim();
    SimBoard& board = sim.boards[index];
    std::unique_lock lock(sim.lock);
    auto next = std::chrono::steady_clock::now();
    while (!board.fieldStop) {
        // Fields at 50 a second on a 625-line board, 59.94 on a 525-line one.
        const long long fast = sdsim::Knob("field_us", 0);
        const auto period = fast > 0 ? std::chrono::nanoseconds(fast * 1000)
                            : board.lines625 ? std::chrono::nanoseconds(20000000)
                                             : std::chrono::nanoseconds(16683350);
        next += period;
        if (board.fieldWake.wait_until(lock, next, [&] { return board.fieldStop; }))
            break;
        BlixFieldSignal signal = board.signal;
        void* context = board.context;
        ++board.fields;
        if (board.fieldPlayback && board.fieldTable) {
            // The board shows one field buffer per field, in turn, and
            // records which frame the host said is in them.
            const long long shown = board.playedFields++ % 2;
            if (board.frameTable[0] != board.shownFrame) {
                if (board.shownFrame >= 0 && board.shownFields > 2)
                    board.missedFields += board.shownFields - 2;
                board.shownFrame = board.frameTable[0];
                board.shownFields = 0;
            }
            ++board.shownFields;
            if (sdsim::Recording())
                sdsim::Record("field(" + std::to_string(index) + ", " + std::to_string(shown) + ", "
                              + std::to_string(board.frameTable[0]) + ")");
            // With the knob "field_sums", the sum of the field's pixels too
            // (a pixel test of what the play drew).
            if (sdsim::Recording() && sdsim::Knob("field_sums", 0) != 0 && board.fieldTable[shown]) {
                const size_t count = static_cast<size_t>((board.lines625 ? kSimMaxLines : 486) / 2) * kSimLineWidth;
                long long sum = 0;
                long long lit = 0;
                for (size_t i = 0; i < count; ++i) {
                    const uint32_t pixel = board.fieldTable[shown][i];
                    const long long colour = (pixel & 0xFFu) + ((pixel >> 8) & 0xFFu) + ((pixel >> 16) & 0xFFu);
                    sum += colour;
                    lit += colour != 0 ? 1 : 0;
                }
                sdsim::Record("fieldsum(" + std::to_string(index) + ", " + std::to_string(board.frameTable[0]) + ", "
                              + std::to_string(sum) + ", " + std::to_string(lit) + ")");
            }
            if (board.fieldsLeft > 0 && --board.fieldsLeft == 0)
                board.fieldPlayback = false;
        }
        if (signal) {
            lock.unlock();
            signal(context);
            lock.lock();
        }
    }
}

void SimStopFields(SimBoard& board, std::unique_lock<std::mutex>& lock)
{
    board.signal = nullptr;
    board.context = nullptr;
    if (!board.fieldThread.joinable())
        return;
    board.fieldStop = true;
    board.fieldWake.notify_all();
    std::thread thread = std::move(board.fieldThread);
    lock.unlock();
    thread.join();
    lock.lock();
    board.fieldStop = false;
}

} // namespace

namespace sdsim {

long long Knob(const char* key, long long fallback)
{
    std::lock_guard lock(Sim().knobLock);
    const auto found = Sim().knobs.find(key);
    return found == Sim().knobs.end() ? fallback : found->second;
}

bool Recording()
{
    return Knob("record", 1) != 0;
}

void Record(const std::string& line)
{
    std::lock_guard lock(Sim().recordLock);
    if (Sim().record.size() < kSimMaxRecorded)
        Sim().record.push_back(line);
}

} // namespace sdsim

SDSIM_EXPORT void blixSimSet(const char* key, long long value)
{
    if (!key)
        return;
    std::lock_guard lock(Sim().knobLock);
    Sim().knobs[key] = value;
}

SDSIM_EXPORT void blixSimSetText(const char* key, const char* value)
{
    if (!key || !value || std::strcmp(key, "drive") != 0)
        return;
    std::lock_guard lock(Sim().knobLock);
    Sim().drive = value;
}

SDSIM_EXPORT long long blixSimKnob(const char* key, long long fallback)
{
    return key ? sdsim::Knob(key, fallback) : fallback;
}

SDSIM_EXPORT int32_t blixSimRecordCount()
{
    std::lock_guard lock(Sim().recordLock);
    return static_cast<int32_t>(Sim().record.size());
}

SDSIM_EXPORT int32_t blixSimRecordLine(int32_t index, char* buffer, int32_t size)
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

SDSIM_EXPORT void blixSimClearRecord()
{
    std::lock_guard lock(Sim().recordLock);
    Sim().record.clear();
}

SDSIM_EXPORT const uint32_t* blixSimPicture(int32_t board)
{
    return SimValid(board) ? Sim().boards[board].picture.data() : nullptr;
}

SDSIM_EXPORT long long blixSimMissedFields(int32_t board)
{
    return SimValid(board) ? Sim().boards[board].missedFields.load() : 0;
}

SDSIM_EXPORT long long blixSimFieldCount(int32_t board)
{
    return SimValid(board) ? Sim().boards[board].fields.load() : 0;
}

// ---- the library's entries ----

SDSIM_EXPORT int32_t DGetNumpcBLIX()
{
    SimRecordCall("DGetNumpcBLIX", {});
    return SimBoards();
}

SDSIM_EXPORT int32_t do_DBoot(int32_t board, const char* path, int32_t warm)
{
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    SimRecordCall("do_DBoot", {SimNumber(board), slash ? slash + 1 : (path ? path : ""), SimNumber(warm)});
    if (!SimValid(board) || !path)
        return 0;
    FILE* image = std::fopen(path, "rb");
    if (!image)
        return 0;
    std::fclose(image);
    std::lock_guard lock(Sim().lock);
    SimBoard& state = Sim().boards[board];
    state.booted = true;
    state.version = static_cast<int32_t>(sdsim::Knob("version", 2005));
    SimBusy(state);
    return 1;
}

SDSIM_EXPORT int32_t DClose(int32_t board)
{
    SimRecordCall("DClose", {SimNumber(board)});
    if (!SimValid(board))
        return 0;
    std::unique_lock lock(Sim().lock);
    SimBoard& state = Sim().boards[board];
    SimStopFields(state, lock);
    const bool was = state.booted;
    state.booted = false;
    state.fieldPlayback = false;
    state.replies.clear();
    return was ? 1 : 0;
}

SDSIM_EXPORT int32_t DBltPixels(int32_t board, int32_t x, int32_t y, int32_t negativeLines, int32_t width,
                                uint32_t* pixels, int32_t direction, int32_t secondDirection)
{
    SimRecordCall("DBltPixels", {SimNumber(board), SimNumber(x), SimNumber(y), SimNumber(negativeLines),
                                 SimNumber(width), SimNumber(direction), SimNumber(secondDirection)});
    if (!SimValid(board) || !pixels || width != kSimLineWidth)
        return 0;
    const int32_t lines = std::min(negativeLines < 0 ? -negativeLines : negativeLines, kSimMaxLines);
    const size_t count = static_cast<size_t>(lines) * kSimLineWidth;
    std::lock_guard lock(Sim().lock);
    std::vector<uint32_t>& picture = Sim().boards[board].picture;
    if (direction == 0)
        std::copy(pixels, pixels + count, picture.begin());
    else
        std::copy(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(count), pixels);
    return 1;
}

SDSIM_EXPORT int32_t DWriteMemPCBLIXRT(int32_t board, int32_t length, const char* text)
{
    const std::string command = text && length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
    SimRecordCall("DWriteMemPCBLIXRT", {SimNumber(board), SimNumber(length), command});
    if (!SimValid(board) || length <= 0 || !text)
        return 0;
    if (sdsim::Knob("refuse", 0) != 0)
        return 0;
    std::vector<std::vector<std::string>> commands;
    std::lock_guard lock(Sim().lock);
    SimBoard& state = Sim().boards[board];
    if (!SimParse(command, &commands)) {
        SimRecordCall("bad command", {SimNumber(board), command});
    } else {
        for (const std::vector<std::string>& parsed : commands) {
            std::string line = "cmd(" + SimNumber(board);
            for (const std::string& part : parsed)
                line += ", " + part;
            if (sdsim::Recording())
                sdsim::Record(line + ")");
            if (state.booted)
                SimObey(board, state, parsed);
        }
    }
    return sdsim::Knob("short_write", 0) != 0 ? length - 1 : length;
}

SDSIM_EXPORT int32_t DGetBLIXInfo(int32_t board, uint8_t* block)
{
    // Asked without a block, the library says that one is ready (8).
    if (SimValid(board) && !block)
        return kSimInfoReady;
    if (!SimValid(board) || !block)
        return 0;
    std::lock_guard lock(Sim().lock);
    SimBoard& state = Sim().boards[board];
    const int16_t busy = state.busyReads > 0 ? 1 : 0;
    if (state.busyReads > 0 && --state.busyReads == 0 && state.squeezePlaying) {
        state.squeezePlaying = false;
        sdsim::Record("squeeze idle(" + SimNumber(board) + ")");
    }
    const int16_t scan = state.lines625 ? 625 : 525;
    std::memcpy(block + 4, &busy, sizeof busy);
    std::memcpy(block + 6, &scan, sizeof scan);
    return 1;
}

SDSIM_EXPORT int32_t DBreakPCBLIX(int32_t board)
{
    SimRecordCall("DBreakPCBLIX", {SimNumber(board)});
    if (!SimValid(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    SimBoard& state = Sim().boards[board];
    state.fieldPlayback = false;
    state.transferStatus = 0;
    state.replies.push_back("BREAK OK ");
    return 1;
}

SDSIM_EXPORT int32_t DPCBLIXMsg(int32_t board)
{
    if (!SimValid(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    return Sim().boards[board].replies.empty() ? 0 : 1;
}

SDSIM_EXPORT int32_t DReadStatPCBLIX(int32_t board)
{
    if (!SimValid(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    const std::deque<std::string>& replies = Sim().boards[board].replies;
    return replies.empty() ? 0 : static_cast<int32_t>(replies.front().size());
}

SDSIM_EXPORT int32_t DReadMemPCBLIX(int32_t board, int32_t length, char* buffer)
{
    if (!SimValid(board) || !buffer || length < 0)
        return 0;
    std::lock_guard lock(Sim().lock);
    std::deque<std::string>& replies = Sim().boards[board].replies;
    if (replies.empty())
        return 0;
    const std::string reply = replies.front();
    replies.pop_front();
    std::memcpy(buffer, reply.data(), std::min(reply.size(), static_cast<size_t>(length)));
    return replies.empty() ? 0 : 1;
}

SDSIM_EXPORT int32_t DGetBLIXBufPtr(int32_t board, uint32_t* word, int32_t selector)
{
    if (!SimValid(board) || !word)
        return 0;
    std::lock_guard lock(Sim().lock);
    switch (selector) {
    case kSimTransferWord: *word = Sim().boards[board].transferStatus; return 1;
    case kSimSqueezeWord: *word = kSimSqueezeRecordAddress; return 1;
    case kSimVersionWord: *word = kSimVersionAddress; return 1;
    default: return 0;
    }
}

SDSIM_EXPORT const void* DTranslateMemPtr(int32_t board, uint32_t address)
{
    if (!SimValid(board))
        return nullptr;
    SimBoard& state = Sim().boards[board];
    if (address == kSimVersionAddress)
        return &state.version;
    if (address == kSimSqueezeRecordAddress)
        return state.squeezeRecord;
    return nullptr;
}

SDSIM_EXPORT int32_t DGetBLIXType(int32_t board)
{
    if (!SimValid(board))
        return 0;
    const std::string key = "product" + std::to_string(board);
    return static_cast<int32_t>(sdsim::Knob(key.c_str(), kSimDefaultProduct));
}

SDSIM_EXPORT int32_t DSetSSI(int32_t board, uint32_t value)
{
    SimRecordCall("DSetSSI", {SimNumber(board), SimNumber(value)});
    return SimValid(board) ? 1 : 0;
}

SDSIM_EXPORT int32_t DRegisterGPIOCallBack(int32_t board, BlixGpioCallback callback, void* context)
{
    SimRecordCall("DRegisterGPIOCallBack", {SimNumber(board), callback ? "on" : "off"});
    if (!SimValid(board))
        return 0;
    std::lock_guard lock(Sim().lock);
    Sim().boards[board].gpio = callback;
    Sim().boards[board].gpioContext = context;
    return 1;
}

SDSIM_EXPORT int32_t blixSimChangeGpis(int32_t board, uint32_t pins)
{
    if (!SimValid(board))
        return 0;
    BlixGpioCallback callback = nullptr;
    void* context = nullptr;
    {
        std::lock_guard lock(Sim().lock);
        callback = Sim().boards[board].gpio;
        context = Sim().boards[board].gpioContext;
    }
    if (!callback)
        return 0;
    callback(board, pins, context);
    return 1;
}

SDSIM_EXPORT int32_t DRegisterAPIALERTCallBack(int32_t board, BlixAlertCallback, void*)
{
    SimRecordCall("DRegisterAPIALERTCallBack", {SimNumber(board)});
    return SimValid(board) ? 1 : 0;
}

SDSIM_EXPORT int32_t DRespondPCBLIX(int32_t board, int32_t length, const char*)
{
    SimRecordCall("DRespondPCBLIX", {SimNumber(board), SimNumber(length)});
    return SimValid(board) ? 1 : 0;
}

SDSIM_EXPORT int32_t DLoadFieldMemory(int32_t board, int32_t count, uint32_t**, uint32_t*, uint8_t)
{
    SimRecordCall("DLoadFieldMemory", {SimNumber(board), SimNumber(count)});
    return SimValid(board) ? 1 : 0;
}

SDSIM_EXPORT int32_t DVideoFieldAlloc(int32_t count, uint32_t*** table, uint32_t* size, uint8_t lines625)
{
    SimRecordCall("DVideoFieldAlloc", {SimNumber(count), SimNumber(lines625)});
    if (count <= 0 || count > 8 || !table || !size)
        return 0;
    const uint32_t fieldLines = (lines625 ? kSimMaxLines : 486) / 2;
    *size = fieldLines * kSimLineWidth * 4;
    *table = new uint32_t*[static_cast<size_t>(count)];
    for (int32_t i = 0; i < count; ++i)
        (*table)[i] = new uint32_t[static_cast<size_t>(fieldLines) * kSimLineWidth]();
    return 1;
}

SDSIM_EXPORT int32_t DLockAndLoadFieldMemory(int32_t board, int32_t count, uint32_t*** table, uint32_t*, uint8_t,
                                             int32_t** frameTable, intptr_t* handle)
{
    SimRecordCall("DLockAndLoadFieldMemory", {SimNumber(board), SimNumber(count)});
    if (!SimValid(board) || !table || !*table || !frameTable || !handle)
        return 0;
    std::lock_guard lock(Sim().lock);
    *frameTable = Sim().boards[board].frameTable;
    Sim().boards[board].fieldTable = *table;
    *handle = board + 1;
    return 1;
}

SDSIM_EXPORT int32_t DUnLockFieldMemory(int32_t count, uint32_t***, uint32_t*, int32_t boardAnd625, intptr_t* handle)
{
    SimRecordCall("DUnLockFieldMemory", {SimNumber(count), SimNumber(boardAnd625)});
    const int32_t unlocked = boardAnd625 / 65536;
    if (SimValid(unlocked)) {
        std::lock_guard lock(Sim().lock);
        Sim().boards[unlocked].fieldTable = nullptr;
    }
    if (handle)
        *handle = 0;
    return 1;
}

SDSIM_EXPORT int32_t DVideoFieldFree(int32_t count, uint32_t*** table, uint32_t* size)
{
    SimRecordCall("DVideoFieldFree", {SimNumber(count)});
    if (!table || !*table)
        return 0;
    for (int32_t i = 0; i < count; ++i)
        delete[] (*table)[i];
    delete[] *table;
    *table = nullptr;
    if (size)
        *size = 0;
    return 1;
}

SDSIM_EXPORT int32_t DRegisterBLIXEvent(int32_t board, const char* name, BlixFieldSignal signal, void* context,
                                        int32_t* registration)
{
    SimRecordCall("DRegisterBLIXEvent", {SimNumber(board), name ? name : "", signal ? "on" : "off"});
    if (!SimValid(board))
        return 0;
    std::unique_lock lock(Sim().lock);
    SimBoard& state = Sim().boards[board];
    SimStopFields(state, lock);
    if (!signal) {
        if (registration)
            *registration = 0;
        return 1;
    }
    state.signal = signal;
    state.context = context;
    state.fieldThread = std::thread(SimFieldLoop, board);
    if (registration)
        *registration = 1;
    return 1;
}
