// Throughput of the hot float math: affine matrix products and point
// transforms (run for every object every frame) and reading a key segment's
// Bezier curve as a function (run for every animated value every frame).

#include "gl/math/Matrix4f.h"
#include "gl/math/Spline.h"

#include <benchmark/benchmark.h>

namespace
{

CMatrix4f AffineSample(double angle)
{
    CMatrix4f m;
    m.Translate(3.0, -2.0, 7.5).Rotate(angle, 0.3, 1.0, -0.4).ScaleAxes(1.5, 0.5, 2.0);
    return m;
}

void AffineMultiply(benchmark::State& state)
{
    const CMatrix4f a = AffineSample(37.0), b = AffineSample(-12.0);
    CMatrix4f out;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(a.Multiply(out, b));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AffineMultiply);

void AffineMultiplyChain(benchmark::State& state)
{
    // Accumulating a transform: each product depends on the previous one.
    const CMatrix4f step = AffineSample(0.5);
    CMatrix4f m;
    for (auto _ : state)
    {
        m *= step;
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AffineMultiplyChain);

void AffineTransform(benchmark::State& state)
{
    const CMatrix4f m = AffineSample(37.0);
    float out[4];
    float x = 1.0f, y = 2.0f, z = 3.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(x);
        m.Transform(out, x, y, z, 1.0f);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AffineTransform);

void SplineYForX(benchmark::State& state)
{
    // A key segment over 50 frames with eased handles; sweep every frame.
    const CSpline spline(CSpline::Point{0.0, 10.0}, CSpline::Point{50.0, 90.0},
                         CSpline::Point{20.0, 10.0}, CSpline::Point{35.0, 90.0});
    double frame = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(spline.YForX(frame));
        frame = frame >= 50.0 ? 0.0 : frame + 0.37;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SplineYForX);

void SplineYForXEvenHandles(benchmark::State& state)
{
    // Handles at one and two thirds: x(t) is linear.
    const CSpline spline(CSpline::Point{0.0, 10.0}, CSpline::Point{60.0, 90.0},
                         CSpline::Point{20.0, 10.0}, CSpline::Point{40.0, 90.0});
    double frame = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(spline.YForX(frame));
        frame = frame >= 60.0 ? 0.0 : frame + 0.37;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SplineYForXEvenHandles);

} // namespace

BENCHMARK_MAIN();
