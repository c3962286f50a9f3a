// Render-context costs: creating and destroying a frame buffer's 1920 x 1080
// off-screen context with 4 samples per pixel (the pbuffer context, and the
// multisampled frame-buffer object with its resolve target inside an existing
// context), and switching between two render contexts on one thread through
// the host driver.

#include "gl/DualGL.h"
#include "gl/MultisampleFramebuffer.h"
#include "gl/PBufferContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/ScopedContext.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFourSamplesMode = 3;

CS FullHd()
{
    return CS(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
}

bool Prepare(benchmark::State& state)
{
    CDualGL::Register();
    if (!orvia::EglContext::Root()) {
        state.SkipWithError(("no OpenGL: " + orvia::EglContext::RootError()).c_str());
        return false;
    }
    return true;
}

// One CPBufferContext made (pixel format, native context, registry, first
// make-current) and destroyed per iteration.
void BM_PbufferContextCreateDestroy(benchmark::State& state)
{
    if (!Prepare(state)) {
        return;
    }
    for (auto _ : state) {
        CPBufferContext context(FullHd(), nullptr, true, kFourSamplesMode);
        if (!context.CreatePbuffer(nullptr)) {
            state.SkipWithError("the pbuffer cannot be made");
            return;
        }
        benchmark::DoNotOptimize(context.GetNativeContext());
    }
}

// A 4x multisampled frame-buffer object with its resolve target, made and
// released inside one context per iteration.
void BM_MultisampleFramebufferCreateDestroy(benchmark::State& state)
{
    if (!Prepare(state)) {
        return;
    }
    orvia::EglContextOptions options;
    options.surface = orvia::EglSurfaceKind::Surfaceless;
    std::unique_ptr<orvia::EglContext> context = orvia::EglContext::Create(kWidth, kHeight, options);
    orvia::ScopedContext scope(context.get());
    if (!scope) {
        state.SkipWithError("no context");
        return;
    }
    for (auto _ : state) {
        orvia::MultisampleFramebuffer target;
        if (!target.Create(kWidth, kHeight, 4)) {
            state.SkipWithError("the target cannot be made");
            return;
        }
        benchmark::DoNotOptimize(target.Texture());
    }
    glFinish();
}

// MakeCurrent of render context A, then of B: two switches per iteration
// through GL(4), the function-table selection included. Argument 1 clears in
// each context before leaving it, as a play thread draws.
void BM_RenderContextSwitch(benchmark::State& state)
{
    if (!Prepare(state)) {
        return;
    }
    const bool draw = state.range(0) != 0;
    CPBufferContext a(CS(256, 256, 1, 1, 0, 0, 29.97f), nullptr, false, 0);
    CPBufferContext b(CS(256, 256, 1, 1, 0, 0, 29.97f), nullptr, false, 0);
    if (!a.CreatePbuffer(nullptr) || !b.CreatePbuffer(nullptr)) {
        state.SkipWithError("the contexts cannot be made");
        return;
    }
    for (auto _ : state) {
        a.MakeCurrent(true);
        if (draw) {
            glClear(GL_COLOR_BUFFER_BIT);
        }
        b.MakeCurrent(true);
        if (draw) {
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    b.MakeCurrent(false);
    state.SetItemsProcessed(state.iterations() * 2);
}

} // namespace

BENCHMARK(BM_PbufferContextCreateDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultisampleFramebufferCreateDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderContextSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
