// The cost of one drawing call through the rendering interface with the call
// trace off: GL(-1) for the calling thread, then a virtual base-class
// operation that tests the trace flag and returns (target: 10 ns or less).

#include "gl/CGL.h"
#include "gl/GLSelect.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GLCurrentVertex3f(benchmark::State& state)
{
    float x = 1.0f;
    for (auto _ : state) {
        GL(-1)->Vertex3f(x, 2.0f, 3.0f);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_GLCurrentVertex3f);

void BM_GLCurrentEnable(benchmark::State& state)
{
    unsigned int cap = 0x0BE2;
    for (auto _ : state) {
        GL(-1)->Enable(cap, nullptr);
        benchmark::DoNotOptimize(cap);
    }
}
BENCHMARK(BM_GLCurrentEnable);

void BM_GLSelectOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GL(-1));
}
BENCHMARK(BM_GLSelectOnly);

void BM_BaseCallOnHeldObject(benchmark::State& state)
{
    CGL* gl = GL(-1);
    float x = 1.0f;
    for (auto _ : state) {
        gl->Color4f(x, 0.5f, 0.25f, 1.0f);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_BaseCallOnHeldObject);

} // namespace

BENCHMARK_MAIN();
