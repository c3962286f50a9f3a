// Text on a curve: compiling a full circle of radius 100 into positions 0.1
// apart (about 6,300 positions; it must stay under 10 ms), and placing 200
// characters on a compiled path for one frame (under 1 ms), through the
// neutral drawing interface so that only the placing itself is measured.

#include "effects/paths/FxData.h"
#include "effects/paths/MotionPath.h"
#include "gl/CGL.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCharacters = 200;
constexpr int kCharacterWidth = 12;

void BM_CompileFullCircle(benchmark::State& state)
{
    CFxData data;
    data.AddArc(0, 0, 100, 1, 0, 0, 360);
    for (auto _ : state) {
        CMotionPath path(nullptr, 150.0f);
        benchmark::DoNotOptimize(path.SetPathData(data));
        benchmark::DoNotOptimize(path.GetSampleCount());
    }
}
BENCHMARK(BM_CompileFullCircle)->Unit(benchmark::kMillisecond);

void BM_PlaceCharactersPerFrame(benchmark::State& state)
{
    CFxData data;
    data.AddArc(0, 0, 400, 1, 0, 0, 360);
    CMotionPath path(nullptr, 150.0f);
    path.SetPathData(data);
    path.SetFadeIn(2000);
    path.SetFadeOut(2000);
    path.Setup(25.0f, true, {0, 0, kCharacters * kCharacterWidth, 40});
    CGL gl;
    int32_t time = 0;
    for (auto _ : state) {
        int placed = 0;
        for (int i = 0; i < kCharacters; ++i) {
            const CCompiler::TextRect box{i * kCharacterWidth, 0, (i + 1) * kCharacterWidth, 40};
            if (path.PlaceCharacter(gl, time, box)) {
                gl.PopMatrix();
                ++placed;
            }
        }
        benchmark::DoNotOptimize(placed);
        time = (time + 1) % 300;
    }
}
BENCHMARK(BM_PlaceCharactersPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
