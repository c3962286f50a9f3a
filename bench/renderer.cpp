// The cost of one renderer-hardware call on the drawing path: lock of the
// calling thread's current renderer context, the trace-flag test, the entry
// looked up by index and called, the timing-flag test, unlock. Measured on
// the simulated board with its recorder off and an entry that does no
// OpenGL work of its own, so what remains is the forwarding itself (target:
// under 50 ns).

#include "BenchPaths.h"
#include "LoadedLibraryEntry.h"
#include "gl/ZarnGL.h"
#include "platform/egl/EglContext.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void SetBoardKnob(const char* knob, long long value)
{
    const std::string path = std::string(orvia::bench::SimRendererFolder()) + "/pelgl.so";
    if (auto set = orvia::bench::LoadedLibraryEntry<void (*)(const char*, long long)>(path, "pelSimSet"))
        set(knob, value);
}

void BM_RendererLockAndForward(benchmark::State& state)
{
    if (!orvia::EglContext::Root()) {
        state.SkipWithError("OpenGL cannot start");
        return;
    }
    CZarnGL zarn(orvia::bench::SimRendererFolder());
    CGL& gl = zarn;
    void* context = gl.CreateContext(0, nullptr);
    if (!context || !gl.MakeCurrent(context, nullptr)) {
        state.SkipWithError("the simulated board is not there");
        return;
    }
    SetBoardKnob("record", 0);
    unsigned int field = 1;
    for (auto _ : state) {
        gl.WaitForField(field, context);
        benchmark::DoNotOptimize(field);
    }
    SetBoardKnob("record", 1);
    gl.MakeCurrent(nullptr, nullptr);
    gl.DeleteContext(context);
}
BENCHMARK(BM_RendererLockAndForward);

// The same call without a current context: no lock is taken.
void BM_RendererForwardWithoutContext(benchmark::State& state)
{
    CZarnGL zarn(orvia::bench::SimRendererFolder());
    CGL& gl = zarn;
    SetBoardKnob("record", 0);
    unsigned int field = 1;
    for (auto _ : state) {
        gl.WaitForField(field, nullptr);
        benchmark::DoNotOptimize(field);
    }
    SetBoardKnob("record", 1);
}
BENCHMARK(BM_RendererForwardWithoutContext);

} // namespace

BENCHMARK_MAIN();
