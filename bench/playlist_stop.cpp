// Playlist stop: from the panel's Stop (the stop event set) to the end of
// the executor's run, while it loops over two lines (read ahead and taken
// through a fake main frame). Budget: 50 ms.

#include "support/playlist/PlayListRunHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int32_t kReadsBeforeStop = 6;

void BM_PlaylistStopToThreadEnd(benchmark::State& state)
{
    orvia::test::PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1");
    run.SetLine(1, "Delay", "00:00:00:00", "2");
    run.SetLine(2, "Loop", "0,0", "");
    for (auto _ : state) {
        if (!run.Run(run.Block(0, true), kReadsBeforeStop)) {
            state.SkipWithError("the run did not end");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(run.lastStopToEnd).count());
    }
}

} // namespace

BENCHMARK(BM_PlaylistStopToThreadEnd)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
