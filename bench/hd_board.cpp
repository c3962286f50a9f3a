// An HD board play of 1080i29.97 on the simulated board: 3,000 frames
// composed and handed to the HD output, which writes each to the board (its
// busy answers pace the play) while the board airs them at the standard's
// rate (33.4 ms, 100 s) and ten times as fast. Reported: the frames on air
// (all 3,000), the stream errors and dropped frames (aim: none) and the
// periods the board found no frame waiting (late frames).

#include "output/hdboard/FrameBufferSolvaneHD.h"
#include "platform/registry/RegistryStore.h"

#include "BoardPlayLoop.h"
#include "LoadedLibraryEntry.h"
#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kHdBenchFrames = 3000;
// A smoke run plays a hundred frames: the same output, board and pacing.
constexpr int32_t kHdBenchSmokeFrames = 100;
constexpr int32_t kHdBenchDepth = 3;
constexpr uint32_t kHdBench1080i = 0x212;
// 0: the standard's own rate; then ten times as fast.
constexpr long long kHdBenchRealRate = 0;
constexpr long long kHdBenchFastFrameUs = 3337;
constexpr int kHdBenchAirWaitSteps = 1000;

template <typename Entry>
Entry HdBenchSimEntry(const char* name)
{
    return orvia::bench::LoadedLibraryEntry<Entry>(std::string(ORVIA_SIM_HDBOARD_FOLDER) + "/SolvaneHDD.so", name);
}

void BM_HdBoard1080i3000(benchmark::State& state)
{
    const int32_t frames = orvia::bench::SmokeOr(kHdBenchFrames, kHdBenchSmokeFrames);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated HD Boards"), 1);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HD Board Library Folder"),
                             QStringLiteral(ORVIA_SIM_HDBOARD_FOLDER));
    orvia::CFrameBufferSolvaneHD buffer(nullptr, 2);
    auto set = HdBenchSimEntry<void (*)(const char*, long long)>("hdSimSet");
    auto late = HdBenchSimEntry<long long (*)(int32_t)>("hdSimLateFrames");
    if (!set || !late || !buffer.Open(1, 0, 0) || !buffer.SetStandard(kHdBench1080i)) {
        state.SkipWithError("the simulated HD board did not open in 1080i29.97");
        return;
    }
    set("record", 0);
    set("frame_us", state.range(0) > 0 ? state.range(0) : -1);
    const std::vector<uint8_t> pixels(static_cast<size_t>(buffer.GetWidth()) * buffer.GetHeight() * 4u, 0x20);
    for (auto _ : state) {
        if (!orvia::bench::PlayBoardFrames(buffer, kHdBenchDepth, frames, pixels, kHdBenchAirWaitSteps)) {
            state.SkipWithError("the board did not start");
            return;
        }
    }
    orvia::bench::CountBoardFrames(state, buffer);
    state.counters["late_frames"] = static_cast<double>(late(0));
    set("frame_us", -1);
    set("record", 1);
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated HD Boards"), 0);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HD Board Library Folder"), QString());
}
BENCHMARK(BM_HdBoard1080i3000)
    ->Arg(kHdBenchRealRate)
    ->Arg(kHdBenchFastFrameUs)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
