// An effects-board play of 1080i29.97 on the simulated board: 10,000 frames
// composed and handed to the effects-board output, which queues each into
// its pipeline (the wait for an empty animate slot paces the play) while
// the board shows a picture per frame at the standard's field rate
// (16.7 ms fields, 334 s) and at twice that rate. Reported: the frames on
// air (all of them), the stream errors (aim: none) and the dropped frames.

#include "output/effectsboard/LtvDdrLibrary.h"
#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"

#include "BoardPlayLoop.h"
#include "LoadedLibraryEntry.h"
#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kEffectsBenchFrames = 10000;
// A smoke run plays a hundred frames: the same output, pipeline and board.
constexpr int32_t kEffectsBenchSmokeFrames = 100;
constexpr uint32_t kEffectsBench1080i = 530;
// 0: the standard's own field rate; then twice as fast.
constexpr long long kEffectsBenchRealRate = 0;
constexpr long long kEffectsBenchFastFieldUs = 8342;
constexpr int kEffectsBenchAirWaitSteps = 2000;

template <typename Entry>
Entry EffectsBenchSimEntry(const char* name)
{
    return orvia::bench::LoadedLibraryEntry<Entry>(std::string(ORVIA_SIM_EFFECTSBOARD_FOLDER) + "/LtvDdr.so", name);
}

void BM_EffectsBoard1080i10000(benchmark::State& state)
{
    const int32_t frames = orvia::bench::SmokeOr(kEffectsBenchFrames, kEffectsBenchSmokeFrames);
    orvia::LtvDdrSettings settings;
    settings.programFolder = std::filesystem::path(ORVIA_SIM_EFFECTSBOARD_FOLDER).parent_path().string();
    settings.simulatedBoards = 1;
    settings.simulatedVexo2 = 1;
    orvia::CLtvDdrLibrary::Process().CountVexoBoards(settings);
    auto set = EffectsBenchSimEntry<void (*)(const char*, long long)>("ltvSimSet");
    orvia::CFrameBufferLeitch buffer(nullptr, 0);
    if (!set || !buffer.Open(orvia::CFrameBufferLeitch::kOpenOne, 0, 0) || !buffer.SetStandard(kEffectsBench1080i)) {
        state.SkipWithError("the simulated effects board did not open in 1080i29.97");
        return;
    }
    set("field_us", state.range(0));
    const std::vector<uint8_t> pixels(static_cast<size_t>(buffer.GetWidth()) * buffer.GetHeight() * 4u, 0x20);
    for (auto _ : state) {
        if (!orvia::bench::PlayBoardFrames(buffer, buffer.GetMinimumPreroll(), frames, pixels, kEffectsBenchAirWaitSteps)) {
            state.SkipWithError("the board's pipeline did not start");
            return;
        }
    }
    orvia::bench::CountBoardFrames(state, buffer);
    set("field_us", 0);
    buffer.Close();
    orvia::CLtvDdrLibrary::Process().UnloadLeitchLibraries();
}
BENCHMARK(BM_EffectsBoard1080i10000)
    ->Arg(kEffectsBenchRealRate)
    ->Arg(kEffectsBenchFastFieldUs)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
