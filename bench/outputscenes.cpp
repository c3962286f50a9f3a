// The output scene manager under a running play: a queued add never waits
// for the play thread (the worst add is reported, the aim is under 1 ms),
// the play thread's frame step stays short while adds pour in, and a lookup
// over 200 items (the aim is under 50 microseconds).

#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

orvia::CPlayItem* NewItem(int32_t priority, const QString& path)
{
    auto scene = std::make_unique<CSceneGraph>(false);
    scene->SetScenePriority(priority);
    auto* item = new orvia::CPlayItem(std::move(scene));
    item->SetFilePath(path);
    return item;
}

void BM_AddSceneDuringPlay(benchmark::State& state)
{
    orvia::CFrameBuffer fb(nullptr);
    orvia::CSceneManager& output = *fb.GetOutputSceneManager();
    // One item keeps the play running.
    output.AddScene(NewItem(3, QStringLiteral("/msgs/keep.orv")), 0x6000, false);
    output.StartOutput();
    while (output.GetPlayMapSize() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    double worst = 0.0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        orvia::CPlayItem* item = NewItem(n % 7, QStringLiteral("/msgs/%1.orv").arg(n));
        ++n;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(output.AddScene(item, 0x6000, false));
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, us);
    }
    state.counters["worst_add_us"] = worst;
    state.counters["worst_frame_step_us"] = static_cast<double>(output.GetWorstFrameStepMicros());
    state.counters["worst_play_wait_us"] = static_cast<double>(output.GetWorstPendingWaitMicros());
    fb.StopPlayThreads();
}
BENCHMARK(BM_AddSceneDuringPlay)->Iterations(2000)->UseRealTime();

void BM_FindItem200(benchmark::State& state)
{
    orvia::CFrameBuffer fb(nullptr);
    orvia::CSceneManager& output = *fb.GetOutputSceneManager();
    for (int i = 0; i < 200; ++i) {
        output.AddScene(NewItem(i % 5, QStringLiteral("/msgs/%1.orv").arg(i, 8, 10, QLatin1Char('0'))), 0, true);
    }
    const QString last = QStringLiteral("199");
    for (auto _ : state) {
        benchmark::DoNotOptimize(output.FindItem(last, 3));
    }
}
BENCHMARK(BM_FindItem200);

} // namespace

BENCHMARK_MAIN();
