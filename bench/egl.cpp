// OpenGL bootstrap costs: switching the current context between two contexts
// on one thread, and reading a 1920 x 1080 frame back into memory (and on to a
// PNG still).

#include "platform/egl/EglContext.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/PngFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using orvia::EglContext;
using orvia::EglContextOptions;
using orvia::EglSurfaceKind;

std::unique_ptr<EglContext> MakeContext(benchmark::State& state, int width, int height, EglSurfaceKind kind)
{
    EglContextOptions options;
    options.surface = kind;
    options.name = "bench";
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::Create(width, height, options, &error);
    if (!context) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
    }
    return context;
}

// MakeCurrent A, MakeCurrent B: two switches per iteration. Argument 1 draws
// (a clear) in each context before leaving it, as a play thread would, so that
// the driver has work to flush on each switch.
void BM_ContextSwitch(benchmark::State& state)
{
    const bool draw = state.range(0) != 0;
    const EglSurfaceKind kind = state.range(1) != 0 ? EglSurfaceKind::Surfaceless : EglSurfaceKind::Pbuffer;
    std::unique_ptr<EglContext> a = MakeContext(state, 64, 64, kind);
    std::unique_ptr<EglContext> b = MakeContext(state, 64, 64, kind);
    if (!a || !b) {
        return;
    }
    for (auto _ : state) {
        a->MakeCurrent();
        if (draw) {
            glClear(GL_COLOR_BUFFER_BIT);
        }
        b->MakeCurrent();
        if (draw) {
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    b->DoneCurrent();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ContextSwitch)->ArgNames({"draw", "surfaceless"})->Args({0, 0})->Args({1, 0})->Args({0, 1});

// Clear and read back a 1080p frame of a pbuffer.
void BM_Readback1080(benchmark::State& state)
{
    std::unique_ptr<EglContext> context = MakeContext(state, 1920, 1080, EglSurfaceKind::Pbuffer);
    if (!context || !context->MakeCurrent()) {
        return;
    }
    orvia::Image image;
    float shade = 0.0f;
    for (auto _ : state) {
        shade = shade > 1.0f ? 0.0f : shade + 0.01f;
        glClearColor(shade, 0.5f, 1.0f - shade, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!orvia::FrameReadback::ReadSurface(&image)) {
            state.SkipWithError("readback failed");
            break;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    context->DoneCurrent();
    state.SetBytesProcessed(state.iterations() * 1920 * 1080 * 4);
}
BENCHMARK(BM_Readback1080)->Unit(benchmark::kMillisecond);

// Encoding a 1080p frame as a PNG still (in memory).
void BM_EncodePng1080(benchmark::State& state)
{
    orvia::Image image(1920, 1080);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.SetPixelRGBA(x, y, ((static_cast<uint32_t>(x) << 20) ^ (static_cast<uint32_t>(y) << 8)) | 0xFFu);
        }
    }
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        if (!orvia::EncodePng(image, &bytes)) {
            state.SkipWithError("PNG encoding failed");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * 1920 * 1080 * 4);
}
BENCHMARK(BM_EncodePng1080)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
