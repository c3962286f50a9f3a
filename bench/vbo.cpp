// Vertex-buffer costs on the machine's OpenGL (llvmpipe without a GPU):
// building a text buffer of a page of glyph quads, drawing it, and stripping
// a model's triangles.

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "render/2DTextVBO.h"
#include "render/TriangleStrips.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::EglContext;

std::unique_ptr<EglContext> CurrentContext(benchmark::State& state, int width, int height)
{
    CDualGL::Register();
    orvia::SetCurrentContextType(ContextTypeWin);
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::Create(width, height, {}, &error);
    if (!context || !context->MakeCurrent()) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return nullptr;
    }
    return context;
}

// A page of `count` glyph-sized quads in rows.
std::vector<orvia::TextQuad> Page(int64_t count)
{
    std::vector<orvia::TextQuad> quads;
    for (int64_t i = 0; i < count; ++i) {
        orvia::TextQuad quad;
        quad.x0 = static_cast<float>((i % 80) * 12);
        quad.y0 = static_cast<float>((i / 80) * 20);
        quad.x1 = quad.x0 + 10;
        quad.y1 = quad.y0 + 18;
        quad.colour = 0xFFFFFFFFu;
        quads.push_back(quad);
    }
    return quads;
}

void BM_TextVboBuild(benchmark::State& state)
{
    std::unique_ptr<EglContext> context = CurrentContext(state, 64, 64);
    if (!context)
        return;
    const std::vector<orvia::TextQuad> quads = Page(state.range(0));
    for (auto _ : state) {
        C2DTextVBO vbo(nullptr, 0);
        vbo.SetQuads(quads);
        benchmark::DoNotOptimize(vbo.CreateBuffers());
    }
    context->DoneCurrent();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextVboBuild)->Arg(100)->Arg(2000);

void BM_TextVboDraw(benchmark::State& state)
{
    std::unique_ptr<EglContext> context = CurrentContext(state, 960, 540);
    if (!context)
        return;
    C2DTextVBO vbo(nullptr, 0);
    vbo.SetQuads(Page(state.range(0)));
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, 960, 540);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Ortho(0, 960, 0, 540, -1, 1);
    gl->MatrixMode(GL_MODELVIEW);
    const orvia::Rect2f view{0, 0, 960, 540};
    for (auto _ : state) {
        gl->Clear(GL_COLOR_BUFFER_BIT);
        benchmark::DoNotOptimize(vbo.Draw(0, 0, view));
        gl->Finish();
    }
    context->DoneCurrent();
}
BENCHMARK(BM_TextVboDraw)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Stripify(benchmark::State& state)
{
    const uint32_t side = static_cast<uint32_t>(state.range(0));
    std::vector<uint32_t> triangles;
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
            const uint32_t a = y * (side + 1) + x, b = a + 1, c = a + side + 2, d = a + side + 1;
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(orvia::Stripify(triangles));
    state.SetItemsProcessed(state.iterations() * side * side * 2);
}
BENCHMARK(BM_Stripify)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
