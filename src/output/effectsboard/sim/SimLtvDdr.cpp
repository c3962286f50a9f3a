#include "SimLtvDdr.h"

#include "output/effectsboard/LtvDdrAbi.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kSimMaxBoards = 4;
constexpr int32_t kSimChannels = 2;
constexpr int32_t kSimOk = 0;
constexpr int32_t kSimFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kSimInvalidArg = static_cast<int32_t>(0x80070057u);
constexpr int32_t kSimPointer = static_cast<int32_t>(0x80004003u);
constexpr int32_t kSimHandle = static_cast<int32_t>(0x80070006u);

using SimClock = std::chrono::steady_clock;

struct SimChannel
{
    int32_t first = 0;
    int32_t count = 3;
    int32_t pixelFormat = 0;
    int32_t shown = 0;
    int32_t shownLine = 0;
};

// A picture's byte sum, its lit pixels (those with a byte not zero) and the
// box they fill (left, top, right, bottom, inclusive; -1 when none is lit).
struct SimPictureSum
{
    long long sum = -1;
    long long lit = -1;
    std::array<int32_t, 4> box{-1, -1, -1, -1};
};

// The sum of a picture written: its pixels are the request's bytes over its
// width and height (one byte each when the sizes do not say).
SimPictureSum SumPicture(const std::vector<uint8_t>& memory, const LtvGfxRequest& request)
{
    const long long pixels = static_cast<long long>(request.width) * request.height;
    const size_t pixelBytes =
        pixels > 0 ? static_cast<size_t>(std::max<long long>(1, static_cast<long long>(memory.size()) / pixels)) : 1;
    const int32_t width = std::max(request.width, 1);
    SimPictureSum sum{0, 0};
    int32_t pixel = 0;
    for (size_t at = 0; at < memory.size(); at += pixelBytes, ++pixel) {
        bool lit = false;
        for (size_t byte = at; byte < std::min(memory.size(), at + pixelBytes); ++byte) {
            sum.sum += memory[byte];
            lit = lit || memory[byte] != 0;
        }
        if (!lit)
            continue;
        ++sum.lit;
        const int32_t x = pixel % width;
        const int32_t y = pixel / width;
        const bool first = sum.box[0] < 0;
        sum.box = {first ? x : std::min(sum.box[0], x), first ? y : sum.box[1], first ? x : std::max(sum.box[2], x), y};
    }
    return sum;
}

struct SimBoard
{
    int32_t index = 0;
    bool open = false;
    int32_t standard = 525;
    int32_t mixerType = 0;
    LtvGenlock genlock{sizeof(LtvGenlock), 0, 0, 0, 1};
    std::array<LtvMux, 16> muxes{};
    std::array<SimChannel, kSimChannels> channels{};
    std::vector<std::vector<uint8_t>> framestores;
    std::vector<int32_t> shownFrames;     // the frames of the pictures shown, in order
    std::map<int32_t, int32_t> placeFrames; // framestore * 65536 + first line: the frame written there
    // With the knob "picture_sums": the byte sum and lit pixels of the
    // picture written at a place, and of each picture shown, in order (-1: a
    // place never written).
    std::map<int32_t, SimPictureSum> placeSums;
    std::vector<SimPictureSum> shownSums;
    long long writes = 0;
    int32_t ancPass = 0;
    std::array<int32_t, 4> ancPass2{};
    std::array<LtvOutputRecord, 4> outputs{};
    SimClock::time_point start = SimClock::now();
    long long extraFields = 0;
};

struct SimState
{
    std::mutex lock; // guards every board and knob
    std::map<std::string, long long> knobs;
    std::array<SimBoard, kSimMaxBoards> boards;
};

SimState& Sim()
{
    static SimState state;
    return state;
}

long long KnobLocked(const char* key, long long fallback)
{
    auto found = Sim().knobs.find(key);
    return found == Sim().knobs.end() ? fallback : found->second;
}

int32_t BoardCountLocked()
{
    return static_cast<int32_t>(std::clamp<long long>(KnobLocked("boards", 0), 0, kSimMaxBoards));
}

double FieldRate(int32_t code)
{
    switch (code) {
    case 625: case 150: return 50.0;
    case 525: case 159: return 60000.0 / 1001.0;
    case 160: return 60.0;
    case 350: return 50.0;
    case 359: return 60000.0 / 1001.0;
    case 360: return 60.0;
    case 223: case 323: case 523: return 24000.0 / 1001.0;
    case 224: case 324: case 524: case 624: return 24.0;
    case 225: case 325: case 626: return 25.0;
    case 229: case 329: case 529: return 30000.0 / 1001.0;
    case 230: case 330: return 30.0;
    default: return 0.0;
    }
}

bool PictureSize(int32_t code, int32_t* width, int32_t* height)
{
    if (FieldRate(code) <= 0.0)
        return false;
    if (code / 100 == 5 || code / 100 == 6) {
        *width = 720;
        *height = code / 100 == 5 ? 486 : 576;
    } else if (code / 100 == 3) {
        *width = 1280;
        *height = 720;
    } else {
        *width = 1920;
        *height = 1080;
    }
    return true;
}

SimClock::duration FieldPeriodLocked(const SimBoard& board)
{
    const long long fieldUs = KnobLocked("field_us", 0);
    if (fieldUs > 0)
        return std::chrono::microseconds(fieldUs);
    const double rate = FieldRate(board.standard);
    return std::chrono::microseconds(static_cast<long long>(1e6 / (rate > 0 ? rate : 60.0)));
}

[[maybe_unused]] long long FieldsLocked(const SimBoard& board)
{
    const auto elapsed = SimClock::now() - board.start;
    return elapsed / FieldPeriodLocked(board) + board.extraFields;
}

void PowerOn(SimBoard& board, int32_t index)
{
    board = SimBoard();
    board.index = index;
    const int32_t count = static_cast<int32_t>(std::clamp<long long>(KnobLocked("framestores", 4), 1, 16));
    for (int32_t channel = 0; channel < kSimChannels; ++channel) {
        board.channels[static_cast<size_t>(channel)].first = channel * count;
        board.channels[static_cast<size_t>(channel)].count = count;
    }
    board.framestores.resize(static_cast<size_t>(count * kSimChannels));
    for (LtvOutputRecord& output : board.outputs)
        output = LtvOutputRecord{sizeof(LtvOutputRecord), 1, 0, 0};
}

SimBoard* BoardLocked(LtvDevice device)
{
    auto* board = static_cast<SimBoard*>(device);
    for (SimBoard& candidate : Sim().boards)
        if (&candidate == board)
            return board->open && board->index < BoardCountLocked() ? board : nullptr;
    return nullptr;
}

SimChannel* ChannelLocked(SimBoard& board, int32_t channel)
{
    if (channel < 0 || channel >= kSimChannels)
        return nullptr;
    return &board.channels[static_cast<size_t>(channel)];
}

[[maybe_unused]] int32_t OpenDeviceImpl(int32_t index, LtvDevice* device)
{
    if (!device)
        return kSimPointer;
    std::lock_guard lock(Sim().lock);
    if (index < 0 || index >= BoardCountLocked())
        return kSimInvalidArg;
    SimBoard& board = Sim().boards[static_cast<size_t>(index)];
    board.open = true;
    *device = &board;
    return kSimOk;
}

int32_t TargetBytesPerPixel(int32_t format)
{
    switch (format) {
    case 512: case 260: case 261: return 1;
    case 513: case 16: case 21: return 2;
    default: return 4;
    }
}

#define SIM_BOARD_OR_FAIL()                      \
    std::lock_guard lock(Sim().lock);            \
    SimBoard* board = BoardLocked(device);       \
    if (!board)                                  \
        return kSimHandle

} // namespace

LTVSIM_EXPORT void ltvSimSet(const char* key, long long value)
{
    std::lock_guard lock(Sim().lock);
    Sim().knobs[key] = value;
    const std::string name = key;
    if (name == "boards" || name == "framestores")
        for (int32_t i = 0; i < kSimMaxBoards; ++i)
            PowerOn(Sim().boards[static_cast<size_t>(i)], i);
    if (name == "late_fields")
        for (SimBoard& board : Sim().boards)
            board.extraFields += value;
}

LTVSIM_EXPORT long long ltvSimKnob(const char* key, long long fallback)
{
    std::lock_guard lock(Sim().lock);
    return KnobLocked(key, fallback);
}

LTVSIM_EXPORT long long ltvSimWrites(int32_t board)
{
    std::lock_guard lock(Sim().lock);
    return board >= 0 && board < kSimMaxBoards ? Sim().boards[static_cast<size_t>(board)].writes : 0;
}

LTVSIM_EXPORT int32_t ltvSimShownCount(int32_t board)
{
    std::lock_guard lock(Sim().lock);
    if (board < 0 || board >= kSimMaxBoards)
        return 0;
    return static_cast<int32_t>(Sim().boards[static_cast<size_t>(board)].shownFrames.size());
}

LTVSIM_EXPORT int32_t ltvSimShownFrame(int32_t board, int32_t index)
{
    std::lock_guard lock(Sim().lock);
    if (board < 0 || board >= kSimMaxBoards)
        return -1;
    const std::vector<int32_t>& shown = Sim().boards[static_cast<size_t>(board)].shownFrames;
    return index >= 0 && index < static_cast<int32_t>(shown.size()) ? shown[static_cast<size_t>(index)] : -1;
}

LTVSIM_EXPORT void ltvSimClearShown(int32_t board)
{
    std::lock_guard lock(Sim().lock);
    if (board >= 0 && board < kSimMaxBoards) {
        Sim().boards[static_cast<size_t>(board)].shownFrames.clear();
        Sim().boards[static_cast<size_t>(board)].shownSums.clear();
    }
}

LTVSIM_EXPORT long long ltvSimShownSum(int32_t board, int32_t index)
{
    std::lock_guard lock(Sim().lock);
    if (board < 0 || board >= kSimMaxBoards)
        return -1;
    const std::vector<SimPictureSum>& sums = Sim().boards[static_cast<size_t>(board)].shownSums;
    return index >= 0 && index < static_cast<int32_t>(sums.size()) ? sums[static_cast<size_t>(index)].sum : -1;
}

LTVSIM_EXPORT bool ltvSimShownBox(int32_t board, int32_t index, int32_t* box)
{
    std::lock_guard lock(Sim().lock);
    if (!box || board < 0 || board >= kSimMaxBoards)
        return false;
    const std::vector<SimPictureSum>& sums = Sim().boards[static_cast<size_t>(board)].shownSums;
    if (index < 0 || index >= static_cast<int32_t>(sums.size()) || sums[static_cast<size_t>(index)].box[0] < 0)
        return false;
    std::copy(sums[static_cast<size_t>(index)].box.begin(), sums[static_cast<size_t>(index)].box.end(), box);
    return true;
}

LTVSIM_EXPORT long long ltvSimShownLit(int32_t board, int32_t index)
{
    std::lock_guard lock(Sim().lock);
    if (board < 0 || board >= kSimMaxBoards)
        return -1;
    const std::vector<SimPictureSum>& sums = Sim().boards[static_cast<size_t>(board)].shownSums;
    return index >= 0 && index < static_cast<int32_t>(sums.size()) ? sums[static_cast<size_t>(index)].lit : -1;
}

LTVSIM_EXPORT int32_t ltvSimStandard(int32_t board)
{
    std::lock_guard lock(Sim().lock);
    if (board < 0 || board >= BoardCountLocked())
        return -1;
    return Sim().boards[static_cast<size_t>(board)].standard;
}

LTVSIM_EXPORT int32_t LtvDdrQueryNumDevices(int32_t* count)
{
    if (!count)
        return kSimPointer;
    std::lock_guard lock(Sim().lock);
    if (KnobLocked("query_throws", 0) != 0)
        throw std::runtime_error("simulated driver fault");
    *count = BoardCountLocked();
    return kSimOk;
}

#ifndef LTVSIM_WITHOUT_OPEN
#ifndef LTVSIM_WITHOUT_OPEN62
LTVSIM_EXPORT int32_t LtvDdrOpenDevice62(int32_t index, LtvDevice* device)
{
    return OpenDeviceImpl(index, device);
}
#endif
LTVSIM_EXPORT int32_t LtvDdrOpenDevice(int32_t index, LtvDevice* device)
{
    return OpenDeviceImpl(index, device);
}
#endif

LTVSIM_EXPORT int32_t LtvObjDereference(LtvDevice device)
{
    SIM_BOARD_OR_FAIL();
    board->open = false;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvGfxGetFramestore(LtvDevice device, int32_t channel, LtvFramestore* framestore)
{
    if (!framestore)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    SimChannel* store = ChannelLocked(*board, channel);
    if (!store)
        return kSimInvalidArg;
    int32_t width = 0, height = 0;
    PictureSize(board->standard, &width, &height);
    *framestore = LtvFramestore{sizeof(LtvFramestore), store->first, store->count, width, height, store->pixelFormat,
                                store->shown, store->shownLine, 0};
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvGfxSetFramestore(LtvDevice device, int32_t channel, const LtvFramestore* framestore)
{
    if (!framestore)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    SimChannel* store = ChannelLocked(*board, channel);
    if (!store)
        return kSimInvalidArg;
    if (framestore->flags & LTV_FRAMESTORE_SHOW) {
        if (framestore->shown < 0 || framestore->shown >= store->count)
            return kSimInvalidArg;
        store->shown = framestore->shown;
        store->shownLine = framestore->firstLine;
        const int32_t place = (channel * 256 + framestore->shown) * 65536 + framestore->firstLine;
        auto written = board->placeFrames.find(place);
        board->shownFrames.push_back(written == board->placeFrames.end() ? -1 : written->second);
        if (KnobLocked("picture_sums", 0) != 0) {
            auto sum = board->placeSums.find(place);
            board->shownSums.push_back(sum == board->placeSums.end() ? SimPictureSum{} : sum->second);
        }
        return kSimOk;
    }
    store->pixelFormat = framestore->pixelFormat;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvVideoGetStandard(LtvDevice device, int32_t* code)
{
    if (!code)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    *code = board->standard;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvVideoSetStandard(LtvDevice device, int32_t code)
{
    SIM_BOARD_OR_FAIL();
    const long long refuse = KnobLocked("refuse_standard", 0);
    if (refuse != 0) {
        if (refuse > 0)
            Sim().knobs["refuse_standard"] = refuse - 1;
        return kSimFail;
    }
    if (FieldRate(code) <= 0.0)
        return kSimInvalidArg;
    board->standard = code;
    board->start = SimClock::now();
    board->extraFields = 0;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvDdrGetSystemInfo(LtvDevice device, LtvSystemInfo* info)
{
    if (!info)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    const bool second = board->index < KnobLocked("vexo2_boards", 0);
    *info = LtvSystemInfo{};
    info->size = sizeof(LtvSystemInfo);
    info->boardId = second ? LTV_BOARD_ID_VEXO2 : LTV_BOARD_ID_VEXO;
    info->framestores = static_cast<int32_t>(board->framestores.size());
    info->outputs = static_cast<int32_t>(board->outputs.size());
    std::snprintf(info->serial, sizeof info->serial, "SIMVEXO%04d", board->index);
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvDdrReset(LtvDevice device, uint32_t parts)
{
    SIM_BOARD_OR_FAIL();
    if (parts & LTV_RESET_GRAPHICS)
        for (std::vector<uint8_t>& store : board->framestores)
            store.clear();
    if (parts & LTV_RESET_MIXER)
        board->muxes = {};
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvMixSetSimpleMux(LtvDevice device, int32_t mux, const LtvMux* record)
{
    if (!record)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    if (mux < 0 || mux >= static_cast<int32_t>(board->muxes.size()))
        return kSimInvalidArg;
    board->muxes[static_cast<size_t>(mux)] = *record;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvMixGetSimpleMux(LtvDevice device, int32_t mux, LtvMux* record)
{
    if (!record)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    if (mux < 0 || mux >= static_cast<int32_t>(board->muxes.size()))
        return kSimInvalidArg;
    *record = board->muxes[static_cast<size_t>(mux)];
    record->size = sizeof(LtvMux);
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvMixSetMixEffects(LtvDevice device, int32_t, const LtvMixEffect* record)
{
    if (!record)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvMixSetMixLayer61(LtvDevice device, int32_t, const LtvMixLayer* record)
{
    if (!record)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvMixSetMatte(LtvDevice device, int32_t, const LtvMatte* record)
{
    if (!record)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvDdrSetHdVideoMixerType(LtvDevice device, int32_t type)
{
    SIM_BOARD_OR_FAIL();
    board->mixerType = type;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvVideoGetGenlock(LtvDevice device, LtvGenlock* record)
{
    if (!record)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    *record = board->genlock;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvVideoSetGenlock(LtvDevice device, const LtvGenlock* record)
{
    if (!record)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    // A source the board does not have is kept as given; the board then does not lock.
    board->genlock = *record;
    board->genlock.locked = record->source >= 0 && record->source <= 3 ? 1 : 0;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvDdrQueryDeviceCaps(LtvDevice device, LtvDeviceCaps* caps)
{
    if (!caps)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    *caps = LtvDeviceCaps{sizeof(LtvDeviceCaps), static_cast<int32_t>(KnobLocked("min_preroll", 4)), 300, 2, 1,
                          kSimChannels};
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvGfxErase(LtvDevice device, int32_t framestore, uint32_t)
{
    SIM_BOARD_OR_FAIL();
    if (framestore < 0 || framestore >= static_cast<int32_t>(board->framestores.size()))
        return kSimInvalidArg;
    board->framestores[static_cast<size_t>(framestore)].clear();
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvVideoCaptureImage(LtvDevice device, int32_t, LtvCaptureRequest* request)
{
    if (!request || !request->data || request->bytes < 0)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    // The simulated input is mid grey.
    std::memset(request->data, 0x80, static_cast<size_t>(request->bytes));
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvGfxWrite(LtvDevice device, int32_t channel, int32_t framestore, const LtvGfxRequest* request)
{
    if (!request || (request->bytes > 0 && !request->data) || request->bytes < 0)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    SimChannel* store = ChannelLocked(*board, channel);
    if (!store || framestore < 0 || framestore >= store->count)
        return kSimInvalidArg;
    std::vector<uint8_t>& memory = board->framestores[static_cast<size_t>(store->first + framestore)];
    const auto* bytes = static_cast<const uint8_t*>(request->data);
    memory.assign(bytes, bytes + request->bytes);
    ++board->writes;
    if (!(request->flags & LTV_WRITE_KEY)) {
        const int32_t place = (channel * 256 + framestore) * 65536 + request->firstLine;
        board->placeFrames[place] = request->frame;
        if (KnobLocked("picture_sums", 0) != 0) {
            board->placeSums[place] = SumPicture(memory, *request);
        }
    }
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvGfxTransCodeImage61(const LtvTranscodeRequest* request)
{
    if (!request || !request->source || !request->target || request->width <= 0 || request->height <= 0)
        return kSimPointer;
    // The simulated board keeps the first byte of each pixel, as many bytes a pixel as the target format has.
    const size_t pixels = static_cast<size_t>(request->width) * static_cast<size_t>(request->height);
    const int32_t bytes = TargetBytesPerPixel(request->targetFormat);
    const auto* source = static_cast<const uint8_t*>(request->source);
    auto* target = static_cast<uint8_t*>(request->target);
    for (size_t i = 0; i < pixels; ++i)
        std::memset(target + i * static_cast<size_t>(bytes), source[i * 4], static_cast<size_t>(bytes));
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvDdrWaitForTopOfField(LtvDevice device, int32_t)
{
    SimClock::time_point next;
    {
        SIM_BOARD_OR_FAIL();
        const SimClock::duration period = FieldPeriodLocked(*board);
        const long long fields = (SimClock::now() - board->start) / period;
        next = board->start + period * (fields + 1);
    }
    std::this_thread::sleep_until(next);
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvVideoSetOutput(LtvDevice device, int32_t output, const LtvOutputRecord* record)
{
    if (!record)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    if (output < 0 || output >= static_cast<int32_t>(board->outputs.size()))
        return kSimInvalidArg;
    board->outputs[static_cast<size_t>(output)] = *record;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvSdiGetAncPassThrough(LtvDevice device, int32_t* value)
{
    if (!value)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    *value = board->ancPass;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvSdiSetAncPassThrough(LtvDevice device, int32_t value)
{
    SIM_BOARD_OR_FAIL();
    board->ancPass = value;
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvSdiGetAncPassThrough2(LtvDevice device, int32_t output, int32_t* value)
{
    if (!value)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    if (output < 0 || output >= static_cast<int32_t>(board->ancPass2.size()))
        return kSimInvalidArg;
    *value = board->ancPass2[static_cast<size_t>(output)];
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvSdiSetAncPassThrough2(LtvDevice device, int32_t output, int32_t value)
{
    SIM_BOARD_OR_FAIL();
    if (output < 0 || output >= static_cast<int32_t>(board->ancPass2.size()))
        return kSimInvalidArg;
    board->ancPass2[static_cast<size_t>(output)] = value;
    return kSimOk;
}

#ifndef LTVSIM_WITHOUT_VBI_COUNT
LTVSIM_EXPORT int32_t LtvClockGetVbiCount(LtvDevice device, int64_t* count)
{
    if (!count)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    *count = FieldsLocked(*board);
    return kSimOk;
}
#endif

LTVSIM_EXPORT int32_t LtvClockGetVbiCountAndTimeFraction(LtvDevice device, int64_t* count, double* fraction)
{
    if (!count || !fraction)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    const SimClock::duration period = FieldPeriodLocked(*board);
    const SimClock::duration elapsed = SimClock::now() - board->start;
    *count = elapsed / period + board->extraFields;
    *fraction = static_cast<double>((elapsed % period).count()) / static_cast<double>(period.count());
    return kSimOk;
}

LTVSIM_EXPORT int32_t LtvDdrQueryNumStreams(LtvDevice device, int32_t kind, int32_t* count)
{
    if (!count)
        return kSimPointer;
    SIM_BOARD_OR_FAIL();
    const bool second = board->index < KnobLocked("vexo2_boards", 0);
    switch (kind) {
    case LTV_STREAM_GRAPHICS: *count = kSimChannels; break;
    case LTV_STREAM_CAPTURE: *count = 2; break;
    case LTV_STREAM_AUDIO: *count = 1; break;
    case LTV_STREAM_ANC: *count = 1; break;
    case LTV_STREAM_SECOND_MODEL: *count = second ? 1 : 0; break;
    default: *count = 0; break;
    }
    return kSimOk;
}

#ifndef LTVSIM_WITHOUT_VERSION
// The simulated driver's version, written as the maker writes it.
LTVSIM_EXPORT int32_t LtvDdrGetFileVersion(char* text, int32_t size)
{
    if (!text || size < 1)
        return kSimPointer;
    std::snprintf(text, static_cast<size_t>(size), "%s", "6.1 Build 104");
    return kSimOk;
}
#endif
