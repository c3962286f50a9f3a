// The long soak: 10,000 takes of the sample messages in turn (a lower third,
// a crawl, a picture beside text, template data filling the lower third),
// each read by number into FB1 (the virtual output, unpaced) through the
// main frame and played to its end (tests/mainframe/TakeSoak.h). What the
// process holds is sampled after the first 100 takes and at the end, and
// reported as counters: resident KiB, threads, descriptors and live GL
// textures, display lists, buffers and programs, with their growth.
//
//   bench/soak --benchmark_filter=BM_Soak/10000
//
// The program works in a temporary documents folder, settings file and IPC
// namespace of its own (set before anything reads them).

#include "BenchPaths.h"
#include "SmokeSize.h"
#include "mainframe/TakeSoak.h"

#include "platform/threads/UiThread.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The takes after which the process counts as settled: its first sample.
// A smoke run samples after 10 and needs only a few takes past them.
const int64_t kSettled = orvia::bench::SmokeOr<int64_t>(100, 10);

void Report(benchmark::State& state, const char* when, const orvia::test::SoakSample& sample)
{
    const std::string at(when);
    state.counters[at + "_rss_KiB"] = static_cast<double>(sample.residentKiB);
    state.counters[at + "_threads"] = sample.threads;
    state.counters[at + "_fds"] = sample.descriptors;
    state.counters[at + "_textures"] = sample.textures;
    state.counters[at + "_lists"] = sample.displayLists;
    state.counters[at + "_buffers"] = sample.buffers;
    state.counters[at + "_programs"] = sample.programs;
}

void BM_Soak(benchmark::State& state)
{
    orvia::test::TakeSoak soak(std::string(orvia::bench::SourceFolder()) + "/samples");
    if (!soak.Error().empty()) {
        state.SkipWithError(soak.Error().c_str());
        return;
    }
    // A smoke run (scripts/bench-smoke) sets ORVIA_SOAK_TAKES to take fewer,
    // still past the settled sample.
    const char* cap = std::getenv("ORVIA_SOAK_TAKES");
    const int64_t takes =
        cap ? std::clamp<int64_t>(std::atoll(cap), kSettled + 1, state.range(0)) : state.range(0);
    for (auto _ : state) {
        orvia::test::SoakSample settled;
        for (int64_t take = 0; take < takes; ++take) {
            if (!soak.Take(take)) {
                state.SkipWithError(soak.Error().c_str());
                return;
            }
            if (take + 1 == kSettled)
                settled = soak.Sample();
        }
        const orvia::test::SoakSample end = soak.Sample();
        Report(state, ("after" + std::to_string(kSettled)).c_str(), settled);
        Report(state, "end", end);
        state.counters["rss_growth_pct"] =
            settled.residentKiB > 0
                ? 100.0 * static_cast<double>(end.residentKiB - settled.residentKiB) / static_cast<double>(settled.residentKiB)
                : 0.0;
        state.counters["takes_per_s"] = benchmark::Counter(static_cast<double>(takes), benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_Soak)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    setenv("XDG_DOCUMENTS_DIR", home.path().toUtf8().constData(), 1);
    setenv("XDG_STATE_HOME", home.path().toUtf8().constData(), 1);
    setenv("ORVIA_REGISTRY", (home.path() + QStringLiteral("/registry.reg")).toUtf8().constData(), 1);
    setenv("ORVIA_IPC_NAMESPACE", ("soak" + std::to_string(getpid())).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication app(argc, argv);
    orvia::UiThread::Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
