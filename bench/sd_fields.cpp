// An SD board playing out of field memory on the simulated board, its
// fields at the real rate of a 625-line board (20 ms, two minutes) and
// five times as fast (4 ms), the process held to two cores: a renderer thread queues 3,000 frames into the preload source
// while the field writer writes their two fields each in step with the
// board. Reported: the fields the board showed a frame beyond its two
// (aim: none) and the frames the writer played (all 3,000).

#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"
#include "platform/registry/RegistryStore.h"

#include "LoadedLibraryEntry.h"
#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <sched.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int32_t kSdBenchFrames = 3000;
// A smoke run plays a hundred frames: the same writer, board and pacing.
constexpr int32_t kSdBenchSmokeFrames = 100;
constexpr int32_t kSdBenchPool = 6;
// A field every 20 ms (a 625-line board) and every 4 ms.
constexpr long long kSdBenchRealField = 20000;
constexpr long long kSdBenchFastField = 4000;
constexpr uint32_t kSdBenchFreeWaitMs = 100;

template <typename Entry>
Entry SdBenchSimEntry(const char* name)
{
    return orvia::bench::LoadedLibraryEntry<Entry>(std::string(ORVIA_SIM_SDBOARD_FOLDER) + "/BlixBoardDCAL.so", name);
}

void SdBenchTwoCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(0, &cores);
    CPU_SET(1, &cores);
    sched_setaffinity(0, sizeof(cores), &cores);
}

void BM_SdFields3000(benchmark::State& state)
{
    const int32_t frames = orvia::bench::SmokeOr(kSdBenchFrames, kSdBenchSmokeFrames);
    SdBenchTwoCores();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    // The user's own setting comes back when the run ends: a simulated board
    // left behind would become the first output of every later start.
    const int32_t simulatedBefore =
        store.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Boards"), 0);
    const std::unique_ptr<void, std::function<void(void*)>> restore(&store, [simulatedBefore](void* held) {
        static_cast<CRegistryStore*>(held)->WriteProfileInt(QStringLiteral("Settings"),
                                                            QStringLiteral("Simulated SD Boards"), simulatedBefore);
    });
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Boards"), 1);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("SD Board Library Folder"),
                             QStringLiteral(ORVIA_SIM_SDBOARD_FOLDER));
    orvia::CFrameBufferKor buffer(nullptr, 1, QStringList{QStringLiteral("orvia")});
    if (!buffer.Open(1, 0, 0) || !buffer.Interface()->PrepareFieldMemory()) {
        state.SkipWithError("the simulated SD board did not open");
        return;
    }
    auto set = SdBenchSimEntry<void (*)(const char*, long long)>("blixSimSet");
    auto missed = SdBenchSimEntry<long long (*)(int32_t)>("blixSimMissedFields");
    if (!set || !missed) {
        state.SkipWithError("the simulated SD board library has no knobs");
        return;
    }
    set("record", 0);
    set("field_us", state.range(0));
    orvia::CBlixInterface* channel = buffer.Interface();
    orvia::CMemorySrc source(1, &buffer, kSdBenchPool);
    channel->SetFieldSource(&source, false);
    const long long missedBefore = missed(0);
    int32_t played = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        // The renderer: each frame a picture of its own, numbered, queued.
        std::thread renderer([&] {
            for (int32_t frame = 0; frame < frames && !stop.load(); ++frame) {
                orvia::CCaptureFrameItem* item = source.GetFreeFrame();
                while (!item && !stop.load()) {
                    source.WaitForReturnedFrame(kSdBenchFreeWaitMs);
                    item = source.GetFreeFrame();
                }
                if (!item)
                    return;
                std::memset(item->GetPixels(), frame & 0xFF, 720u * 576u * 4u);
                item->SetFrameNumber(frame);
                source.QueueFrame(item);
            }
        });
        if (!channel->StartPlay(-1, false)) {
            stop.store(true);
            renderer.join();
            state.SkipWithError("the board did not start");
            return;
        }
        channel->SetFieldLimit(frames);
        channel->PlayComplete().Wait(0xFFFFFFFFu);
        stop.store(true);
        renderer.join();
        played = channel->GetPlayedFrames();
    }
    state.counters["frames_played"] = played;
    state.counters["missed_fields"] = static_cast<double>(missed(0) - missedBefore);
    set("field_us", 0);
    set("record", 1);
}
BENCHMARK(BM_SdFields3000)->Arg(kSdBenchRealField)->Arg(kSdBenchFastField)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
