// The scene proxy's GetCapture once the frame is in the capture's ring: a
// 1920 x 1080 frame into the frame buffer's shared frames (flags 9, target:
// under 10 ms), and a 720 x 486 frame as an array of bytes (flags 1). An
// array answer holds one automation value a byte, which its making costs
// far more than the copy: an exporter of large frames takes them from the
// shared frames.

#include "automation/sceneproxy/SceneProxy.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PlayRangeRing.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kSceneCaptureBenchWaitMs = 100;

void SceneCaptureBench(benchmark::State& state, int32_t width, int32_t height, int32_t flags)
{
    orvia::UiThread::Initialize();
    orvia::CFrameBuffer buffer(nullptr);
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    if (buffer.GetCanvasSceneManager()->AddScene(item, 0x200, true) < 0) {
        state.SkipWithError("no play item");
        return;
    }
    item->GetScene()->SetDefaultFrameBuffer(&buffer);
    auto* proxy = new orvia::automation::CSceneProxy(*item->GetScene(), static_cast<orvia::CDispatchObject*>(nullptr));
    if (!buffer.PrepareCapture(width, height, *item)) {
        state.SkipWithError("no capture ring");
        proxy->Release();
        return;
    }
    orvia::IPlayRangeRing* ring = buffer.GetCaptureRing(item);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    for (auto _ : state) {
        state.PauseTiming();
        uint8_t* slot = ring->GetEmpty(kSceneCaptureBenchWaitMs);
        if (!slot) {
            state.SkipWithError("no empty slot");
            break;
        }
        std::memset(slot, 0x5A, bytes);
        ring->PutFull(slot, 0, kSceneCaptureBenchWaitMs);
        state.ResumeTiming();
        benchmark::DoNotOptimize(proxy->GetCapture(0, 0, flags));
    }
    proxy->Release();
}

void BM_GetCaptureHdToSharedFrames(benchmark::State& state)
{
    SceneCaptureBench(state, 1920, 1080,
                      orvia::automation::CSceneProxy::kCaptureWholeFrame
                          | orvia::automation::CSceneProxy::kCaptureToSharedFrames);
}
BENCHMARK(BM_GetCaptureHdToSharedFrames)->Unit(benchmark::kMillisecond);

void BM_GetCaptureSdAsBytes(benchmark::State& state)
{
    SceneCaptureBench(state, 720, 486, orvia::automation::CSceneProxy::kCaptureWholeFrame);
}
BENCHMARK(BM_GetCaptureSdAsBytes)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
