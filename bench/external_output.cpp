// 1,000 frames of 1080p59.94 through the output pipeline of a device-library
// output to the simulated device library, which takes each at the frame's
// time: the counters say how many the device missed (none, when the
// pipeline keeps up) and how many heap allocations the frames made after
// the first (none: the rings, the audio buffers and the device's frames are
// made once).

#include "output/external/ExternalLibrarySet.h"
#include "output/external/FrameBufferExternalCaller.h"
#include "output/external/PixelBufferExternal.h"
#include "output/external/pipeline/ExternalPipelineOwner.h"
#include "output/external/pipeline/FrameBufferExternalPipeline.h"
#include "media/ipc/FrameBufferSharedMemory.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// Every heap allocation of the process is counted while `g_countHeap` is
// set (the sanitizer builds bring their own allocator: no count there).
namespace {
std::atomic<bool> g_countHeap{false};
std::atomic<int64_t> g_heapAllocations{0};
} // namespace

#ifndef ORVIA_SANITIZED
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);

void* malloc(size_t size)
{
    if (g_countHeap.load(std::memory_order_relaxed))
        g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    if (g_countHeap.load(std::memory_order_relaxed))
        g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size)
{
    if (g_countHeap.load(std::memory_order_relaxed))
        g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}
#endif // ORVIA_SANITIZED

namespace {

using orvia::CExternalLibrarySet;
using orvia::CFrameBufferExternalCaller;
using orvia::CFrameBufferExternalPipeline;
using orvia::CPixelBufferExternal;

constexpr uint32_t k1080p5994 = 0x202;
constexpr int32_t kWidth = 1920, kHeight = 1080;
constexpr int32_t kFrames = 1000;
constexpr int32_t kPreroll = 4;

// The frame buffer's part, reduced to what the pipeline asks: the device
// opened through the library set.
class DeviceOwner : public orvia::IExternalPipelineOwner
{
public:
    explicit DeviceOwner(CFrameBufferExternalCaller& device) : m_device(device) {}
    int32_t GetPipelineBoardNumber() const override { return 0; }
    bool GetPipelineStandard(uint32_t* word) const override
    {
        *word = k1080p5994;
        return true;
    }
    bool GetPipelinePictureSize(int32_t, int32_t* w, int32_t* h) const override
    {
        *w = kWidth;
        *h = kHeight;
        return true;
    }
    bool HasPipelineFeature(int32_t) const override { return false; }
    int32_t GetPipelineAudioChannels() const override { return 2; }
    int32_t GetPipelineAudioRate() const override { return 48000; }
    bool UsesPixelBufferObjects() const override { return false; }
    int32_t BeginPlayout() override { return m_device.BeginPlayout(); }
    int32_t OutputFrame(CPixelBufferExternal* buffer) override
    {
        return m_device.OutputFrame(buffer ? buffer->DeviceView() : nullptr);
    }
    int32_t ShowFrame(CPixelBufferExternal* buffer) override { return m_device.ShowFrame(buffer->DeviceView()); }
    int32_t PresentFrame(CPixelBufferExternal* buffer) override
    {
        return m_device.PresentFrame(buffer ? buffer->DeviceView() : nullptr);
    }
    int32_t OnDeviceFrameEvent(int32_t, int32_t kind) override
    {
        if (kind == 2)
            missed.fetch_add(1);
        else
            shown.fetch_add(1);
        return 0;
    }
    std::atomic<int64_t> shown{0};
    std::atomic<int64_t> missed{0};

private:
    CFrameBufferExternalCaller& m_device;
};

void BM_ExternalOutput1080p5994(benchmark::State& state)
{
    const std::string root = std::filesystem::temp_directory_path() / ("orvia-bench-ext-" + std::to_string(::getpid()));
    const std::string plugins = root + "/Plugins";
    std::filesystem::create_directories(plugins);
    ::chmod(root.c_str(), 0700);
    ::chmod(plugins.c_str(), 0755);
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    std::filesystem::copy_file(ORVIA_SIM_DEVICE_LIBRARY, plugins + "/sim.so",
                               std::filesystem::copy_options::overwrite_existing);
    ::chmod((plugins + "/sim.so").c_str(), 0755);
    // Paced at the standard's rate, without a record of every call.
    std::ofstream(plugins + "/sim.sim") << "outputs=1\nstandard=0x202\npace=1\nquiet=1\n";
    {
        CExternalLibrarySet libraries(plugins);
        CFrameBufferExternalCaller* device = libraries.GetExternalOutputCount() > 0 ? libraries.OpenExternalDevice(0, false)
                                                                                    : nullptr;
        if (!device) {
            state.SkipWithError("the simulated device library did not open");
            return;
        }
        device->Open(0);
        orvia::CFrameBufferSharedMemory shared;
        shared.Create(990, kPreroll, 0x80E1, kWidth, kHeight, kWidth * 4);
        DeviceOwner owner(*device);
        CFrameBufferExternalPipeline pipeline(owner);
        pipeline.SetSharedMemory(&shared);
        int64_t allocations = 0;
        for (auto _ : state) {
            if (orvia::Failed(pipeline.SetupRings(CFrameBufferExternalPipeline::kAnimatePath, kPreroll, kPreroll, 0))) {
                state.SkipWithError("the pipeline did not set up");
                break;
            }
            pipeline.SignalStart();
            for (int32_t frame = 0; frame < kFrames; ++frame) {
                CPixelBufferExternal* buffer = pipeline.GetRenderBuffer(CFrameBufferExternalPipeline::kNoLimit);
                if (!buffer)
                    break;
                buffer->SetFormat(kWidth, kHeight, 0x80E1);
                std::memset(buffer->GetPixels(), frame & 0xFF, 64);
                buffer->SetFrameTag(frame);
                pipeline.PeekSharedBuffer();
                pipeline.QueueRenderBuffer(buffer);
                // From the second frame on, everything is made already.
                if (frame == 1)
                    g_countHeap = true;
            }
            pipeline.SendEndMarker();
            pipeline.WaitUntilIdle(CFrameBufferExternalPipeline::kNoLimit);
            g_countHeap = false;
            allocations += g_heapAllocations.exchange(0);
            pipeline.SetStop(true);
        }
        state.counters["frames"] = benchmark::Counter(static_cast<double>(owner.shown.load()));
        state.counters["missed"] = benchmark::Counter(static_cast<double>(owner.missed.load()));
        state.counters["heap_allocations"] = benchmark::Counter(static_cast<double>(allocations));
        device->Close();
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ExternalOutput1080p5994)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
