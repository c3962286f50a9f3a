// The host driver's forwarding path against raw OpenGL calls, and context
// switches through the host driver's MakeCurrent.
//
// A forwarded call is a virtual call, the base trace check, the driver entry
// from the function table and the time-log check; with the trace off its
// overhead over the raw call should stay within 15 ns. Compare each BM_Raw*
// with its BM_Forwarded* twin.

#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using orvia::EglContext;
using orvia::EglContextOptions;
using orvia::EglSurfaceKind;

std::unique_ptr<EglContext> MakeContext(benchmark::State& state, const char* name)
{
    EglContextOptions options;
    options.surface = EglSurfaceKind::Pbuffer;
    options.name = name;
    std::string error;
    std::unique_ptr<EglContext> context = EglContext::Create(64, 64, options, &error);
    if (!context)
        state.SkipWithError(("no OpenGL context: " + error).c_str());
    return context;
}

// Holds a current context for one benchmark, made current through GL(2).
class Current
{
public:
    explicit Current(benchmark::State& state) : m_context(MakeContext(state, "bench host"))
    {
        CDualGL::Register();
        if (m_context && !GL(2)->MakeCurrent(m_context.get(), nullptr))
            state.SkipWithError("the context cannot be made current");
    }
    ~Current() { GL(2)->MakeCurrent(nullptr, nullptr); }
    explicit operator bool() const { return m_context != nullptr; }

private:
    std::unique_ptr<EglContext> m_context;
};

// ---- a state call that only stores a value: glLineWidth ----

void BM_RawLineWidth(benchmark::State& state)
{
    Current current(state);
    if (!current)
        return;
    float width = 1.0f;
    for (auto _ : state) {
        glLineWidth(width);
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_RawLineWidth);

void BM_ForwardedLineWidth(benchmark::State& state)
{
    Current current(state);
    if (!current)
        return;
    CGL* gl = GL(-1);
    float width = 1.0f;
    for (auto _ : state) {
        gl->LineWidth(width);
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_ForwardedLineWidth);

// ---- an immediate-mode attribute: glColor4f (recordable, so the base also
// asks for the command list) ----

void BM_RawColor4f(benchmark::State& state)
{
    Current current(state);
    if (!current)
        return;
    float red = 0.5f;
    for (auto _ : state) {
        glColor4f(red, 0.25f, 0.125f, 1.0f);
        benchmark::DoNotOptimize(red);
    }
}
BENCHMARK(BM_RawColor4f);

void BM_ForwardedColor4f(benchmark::State& state)
{
    Current current(state);
    if (!current)
        return;
    CGL* gl = GL(-1);
    float red = 0.5f;
    for (auto _ : state) {
        gl->Color4f(red, 0.25f, 0.125f, 1.0f);
        benchmark::DoNotOptimize(red);
    }
}
BENCHMARK(BM_ForwardedColor4f);

// Through GL(-1) on every call, as the drawing code writes it.
void BM_ForwardedColor4fWithLookup(benchmark::State& state)
{
    Current current(state);
    if (!current)
        return;
    float red = 0.5f;
    for (auto _ : state) {
        GL(-1)->Color4f(red, 0.25f, 0.125f, 1.0f);
        benchmark::DoNotOptimize(red);
    }
}
BENCHMARK(BM_ForwardedColor4fWithLookup);

// ---- a primitive: Begin, four vertices, End (Begin and End also keep the
// context's in-Begin flag) ----

void BM_RawQuad(benchmark::State& state)
{
    Current current(state);
    if (!current)
        return;
    for (auto _ : state) {
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(1, 0);
        glVertex2f(1, 1);
        glVertex2f(0, 1);
        glEnd();
    }
    glFinish();
}
BENCHMARK(BM_RawQuad);

void BM_ForwardedQuad(benchmark::State& state)
{
    Current current(state);
    if (!current)
        return;
    CGL* gl = GL(-1);
    for (auto _ : state) {
        gl->Begin(GL_QUADS);
        gl->Vertex2f(0, 0);
        gl->Vertex2f(1, 0);
        gl->Vertex2f(1, 1);
        gl->Vertex2f(0, 1);
        gl->End();
    }
    gl->Finish();
}
BENCHMARK(BM_ForwardedQuad);

// ---- context switches: MakeCurrent A, MakeCurrent B (two per iteration) ----

void BM_RawContextSwitch(benchmark::State& state)
{
    std::unique_ptr<EglContext> a = MakeContext(state, "a");
    std::unique_ptr<EglContext> b = MakeContext(state, "b");
    if (!a || !b)
        return;
    for (auto _ : state) {
        a->MakeCurrent();
        b->MakeCurrent();
    }
    b->DoneCurrent();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RawContextSwitch);

void BM_HostContextSwitch(benchmark::State& state)
{
    std::unique_ptr<EglContext> a = MakeContext(state, "a");
    std::unique_ptr<EglContext> b = MakeContext(state, "b");
    if (!a || !b)
        return;
    CDualGL::Register();
    CGL* win = GL(2);
    CGL* pbuf = GL(4);
    for (auto _ : state) {
        win->MakeCurrent(a.get(), nullptr);
        pbuf->MakeCurrent(b.get(), nullptr);
    }
    win->MakeCurrent(nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_HostContextSwitch);

// MakeCurrent of the context that is current already: the shortcut.
void BM_HostMakeCurrentShortcut(benchmark::State& state)
{
    Current current(state);
    if (!current)
        return;
    CGL* gl = GL(2);
    void* context = EglContext::Current();
    for (auto _ : state)
        benchmark::DoNotOptimize(gl->MakeCurrent(context, nullptr));
}
BENCHMARK(BM_HostMakeCurrentShortcut);

} // namespace

BENCHMARK_MAIN();
