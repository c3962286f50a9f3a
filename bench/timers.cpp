// Tick jitter of a 16 ms multimedia timer (the canvas view's pace): how late
// each tick starts against its ideal deadline start + k * 16 ms. Reported as
// counters in microseconds: p50, p99 and max lateness (target: p99 < 2 ms).
//
// The output's frame pacing (SleepUntilMonotonic to each frame's deadline,
// 1/59.94 s apart): how late it wakes (target: p99 under 1 ms) and the CPU
// time the waiting thread spends a frame (a wait that spins spends the
// period; one that sleeps, microseconds).

#include "core/timers/MultimediaTimer.h"
#include "platform/timer/MonotonicSleep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <vector>

namespace {

constexpr uint32_t kIntervalMs = 16;
constexpr int64_t kIntervalNs = int64_t(kIntervalMs) * 1000000;

int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Records the time of each tick into storage made up front (no allocation on
// the timer thread).
class StampingTimer : public CMultimediaTimer
{
public:
    explicit StampingTimer(std::size_t ticks) : m_stamps(ticks) {}
    ~StampingTimer() override { Stop(); }

    void OnTimer() override
    {
        const std::size_t index = m_count.load(std::memory_order_relaxed);
        if (index >= m_stamps.size()) {
            return;
        }
        m_stamps[index] = NowNs();
        m_count.store(index + 1, std::memory_order_release);
        if (index + 1 == m_stamps.size()) {
            std::lock_guard guard(m_doneLock);
            m_done = true;
            m_doneSignal.notify_all();
        }
    }

    void WaitDone()
    {
        std::unique_lock guard(m_doneLock);
        m_doneSignal.wait(guard, [this] { return m_done; });
    }

    const std::vector<int64_t>& Stamps() const { return m_stamps; }

private:
    std::vector<int64_t> m_stamps;
    std::atomic<std::size_t> m_count{0};
    std::mutex m_doneLock;
    std::condition_variable m_doneSignal;
    bool m_done = false;
};

double Percentile(std::vector<int64_t> sorted, double fraction)
{
    const auto index = static_cast<std::size_t>(fraction * double(sorted.size() - 1) + 0.5);
    return double(sorted[std::min(index, sorted.size() - 1)]);
}

void BM_MultimediaTimerJitter16ms(benchmark::State& state)
{
    const auto ticks = static_cast<std::size_t>(state.range(0));
    std::vector<int64_t> lateness;
    // The first timer starts the timer thread: do that outside the measure.
    {
        CMultimediaTimer warmUp;
        warmUp.Start(kIntervalMs);
    }
    for (auto _ : state) {
        StampingTimer timer(ticks);
        const int64_t start = NowNs();
        if (!timer.Start(kIntervalMs)) {
            state.SkipWithError("the multimedia timer could not start");
            return;
        }
        timer.WaitDone();
        timer.Stop();
        for (int64_t stamp : timer.Stamps()) {
            // The tick's deadline: the last one at or before the stamp (a
            // skipped deadline does not count against the next tick).
            const int64_t k = std::max<int64_t>((stamp - start) / kIntervalNs, 1);
            lateness.push_back(stamp - (start + k * kIntervalNs));
        }
    }
    std::sort(lateness.begin(), lateness.end());
    state.counters["p50_us"] = Percentile(lateness, 0.50) / 1000.0;
    state.counters["p99_us"] = Percentile(lateness, 0.99) / 1000.0;
    state.counters["max_us"] = double(lateness.back()) / 1000.0;
    state.counters["ticks"] = double(lateness.size());
}
BENCHMARK(BM_MultimediaTimerJitter16ms)->Arg(200)->ArgName("ticks")->Iterations(1)->Unit(benchmark::kMillisecond);

int64_t ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void BM_FramePacingWake(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto frames = static_cast<std::size_t>(state.range(0));
    const auto period = std::chrono::nanoseconds(1001000000LL / 60);
    std::vector<int64_t> lateness;
    lateness.reserve(frames);
    int64_t cpu = 0;
    for (auto _ : state) {
        const int64_t cpuStart = ThreadCpuNs();
        auto deadline = Clock::now() + period;
        for (std::size_t n = 0; n < frames; ++n, deadline += period) {
            orvia::SleepUntilMonotonic(deadline);
            lateness.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - deadline).count());
        }
        cpu += ThreadCpuNs() - cpuStart;
    }
    std::sort(lateness.begin(), lateness.end());
    state.counters["p50_us"] = Percentile(lateness, 0.50) / 1000.0;
    state.counters["p99_us"] = Percentile(lateness, 0.99) / 1000.0;
    state.counters["max_us"] = double(lateness.back()) / 1000.0;
    state.counters["cpu_us_per_frame"] = double(cpu) / 1000.0 / double(lateness.size());
}
BENCHMARK(BM_FramePacingWake)->Arg(300)->ArgName("frames")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
