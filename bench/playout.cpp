// The play loop of an output on the simulated back-end in fast mode (no
// sleeping): the loop's own cost per frame (aim: under 20 microseconds), the
// bookkeeping of 32 items on air (aim: under 1 ms a frame, with no heap
// allocation per frame), a pause released within one frame, and the soak:
// one hour of 1080i59.94 output in take, play and clear cycles, with the
// frame count exact, no deadline drift and the resident memory flat
// (within 1 %).

#include "output/playout/PauseCheck.h"
#include "output/playout/SimulatedFrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <thread>

// Every heap allocation of the program is counted. The sanitizer builds
// bring their own allocator, which a replaced operator new would mix with
// (memory from one freed by the other): there the count stays 0, and the
// benchmark runs only to show it still works.
namespace {
std::atomic<int64_t> g_allocations{0};
} // namespace

#ifndef ORVIA_SANITIZED
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif // ORVIA_SANITIZED

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::CSimulatedFrameBuffer;
using orvia::FrameRate;

constexpr uint32_t kStandard1080i = 2;

// A simulated output whose messages last a fixed number of frames, and
// which counts the allocations made while frames are rendered.
class BenchOutput : public CSimulatedFrameBuffer
{
public:
    BenchOutput(int32_t frames) : CSimulatedFrameBuffer(nullptr, kStandard1080i, FrameRate{30000, 1001}, true), length(frames)
    {
    }
    ~BenchOutput() override { StopPlayThreads(); }
    bool RenderItem(CPlayItem& item, int32_t, int32_t, bool) override { return item.GetOutputFrame() >= length - 1; }
    // The allocations from the frame's begin to its end (the play thread's).
    orvia::FrameStart BeginOutputFrame(orvia::OutputFrameStep& step, orvia::CompositeTarget& target) override
    {
        m_allocationsBefore = g_allocations.load(std::memory_order_relaxed);
        return CSimulatedFrameBuffer::BeginOutputFrame(step, target);
    }
    int32_t EndOutputFrame(const orvia::OutputFrameStep& step, orvia::FrameStart start, bool finished) override
    {
        const int32_t result = CSimulatedFrameBuffer::EndOutputFrame(step, start, finished);
        frameAllocations.fetch_add(g_allocations.load(std::memory_order_relaxed) - m_allocationsBefore);
        return result;
    }
    int64_t m_allocationsBefore = 0;
    std::atomic<int32_t> length;
    std::atomic<int64_t> frameAllocations{0};
};

// A message whose content moves (a still one finishes once its one frame
// is on air): one node with two different keys.
CPlayItem* NewItem()
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph* scene = item->GetScene();
    auto* node = new CNode(new CPrimitive(), scene, true);
    scene->AddLink(node, nullptr, -1, false);
    node->SetEndFrame(1, false, false);
    node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::XPosition, 1, 1.0, 0, 0, nullptr, false);
    return item;
}

// Plays `items` messages together to the end of their `frames` frames.
void PlayOnce(BenchOutput& fb, int32_t items)
{
    CSceneManager& output = *fb.GetOutputSceneManager();
    for (int32_t i = 0; i < items; ++i) {
        CPlayItem* item = NewItem();
        item->GetScene()->SetPersistent(true);
        output.AddScene(item, 0x6000, false);
    }
    output.StartOutput();
    output.FinishPlay(0xFFFFFFFFu);
    output.EndOutput();
}

void BM_PlayLoopOverheadPerFrame(benchmark::State& state)
{
    const int32_t frames = static_cast<int32_t>(state.range(0));
    BenchOutput fb(frames);
    int64_t total = 0;
    for (auto _ : state) {
        PlayOnce(fb, 1);
        total += fb.GetRecord().frames;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(total));
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(total) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst_frame_step_us"] =
        static_cast<double>(fb.GetOutputSceneManager()->GetWorstFrameStepMicros());
}
BENCHMARK(BM_PlayLoopOverheadPerFrame)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BookkeepingOf32Items(benchmark::State& state)
{
    BenchOutput fb(600);
    int64_t frames = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        fb.frameAllocations = 0;
        PlayOnce(fb, 32);
        frames += fb.GetRecord().frames;
        allocations += fb.frameAllocations.load();
    }
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(frames) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The render loop allocates nothing; this counts the whole frame
    // including the back-end's slot (aim: 0).
    state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["worst_frame_step_us"] =
        static_cast<double>(fb.GetOutputSceneManager()->GetWorstFrameStepMicros());
}
BENCHMARK(BM_BookkeepingOf32Items)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PauseReleasedWithinOneFrame(benchmark::State& state)
{
    orvia::CPauseCheck check(orvia::CPauseCheck::Hooks{});
    const orvia::PauseEntry key{1, 0, 0, false};
    int64_t framesAfterRelease = 0;
    int64_t releases = 0;
    for (auto _ : state) {
        check.Poll(&key);
        for (int i = 0; i < 3; ++i) {
            check.Poll(nullptr);
        }
        // Released from another thread between two frames.
        std::thread releaser([&] { check.Release(); });
        releaser.join();
        int64_t polls = 0;
        do {
            ++polls;
        } while (!check.Poll(nullptr));
        framesAfterRelease += polls;
        ++releases;
    }
    // 1.0: the first frame after the release goes on.
    state.counters["frames_to_release"] = static_cast<double>(framesAfterRelease) / static_cast<double>(releases);
}
BENCHMARK(BM_PauseReleasedWithinOneFrame)->UseRealTime();

int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

void BM_SoakOneHourAt5994Fields(benchmark::State& state)
{
    // One hour of 59.94 fields is 107892 frames of 1080i59.94 (215784 fields).
    constexpr int64_t kHourFrames = 107892;
    constexpr int32_t kMessageFrames = 300;
    for (auto _ : state) {
        BenchOutput fb(kMessageFrames);
        int64_t frames = 0;
        int64_t expected = 0;
        int64_t drift = 0;
        int64_t late = 0;
        int64_t earlyResident = 0;
        int64_t cycles = 0;
        while (expected < kHourFrames) {
            const int32_t length = static_cast<int32_t>(std::min<int64_t>(kMessageFrames, kHourFrames - expected));
            fb.length = length;
            PlayOnce(fb, 1 + static_cast<int32_t>(cycles % 3));
            const auto record = fb.GetRecord();
            frames += record.frames;
            expected += length;
            drift = std::max(drift, record.driftNanos);
            late += record.lateFrames;
            if (++cycles == 36) {
                earlyResident = ResidentBytes();
            }
        }
        const int64_t lateResident = ResidentBytes();
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["frames_exact"] = frames == kHourFrames ? 1.0 : 0.0;
        state.counters["fields"] = static_cast<double>(frames * 2);
        state.counters["drift_ns"] = static_cast<double>(drift);
        state.counters["late_frames"] = static_cast<double>(late);
        state.counters["cycles"] = static_cast<double>(cycles);
        state.counters["resident_growth_pct"] =
            earlyResident ? 100.0 * static_cast<double>(lateResident - earlyResident) / static_cast<double>(earlyResident)
                          : 0.0;
    }
}
BENCHMARK(BM_SoakOneHourAt5994Fields)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
