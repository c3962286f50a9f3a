// Building the 3D noise textures of the shader effects: the 64 x 64 x 64 RGB
// texture at scale 1 (three tricubic samples per texel) that the metallic
// paint builds once per process, from the lattice of 32 x 32 x 32 points; the
// goal is well under 2 s. Also a lattice's construction and one sample.

#include "gl/math/NoiseLattice.h"

#include <benchmark/benchmark.h>

namespace
{

void Texture64RGB(benchmark::State& state)
{
    const CNoiseLattice lattice(32, 32, 32);
    for (auto _ : state)
    {
        std::vector<float> texels = lattice.BuildTexture3D(64, 64, 64, 1.0f, 1.0f, 0);
        benchmark::DoNotOptimize(texels.data());
    }
    state.SetItemsProcessed(state.iterations() * 64 * 64 * 64);
}
BENCHMARK(Texture64RGB)->Unit(benchmark::kMillisecond);

void LatticeConstruction(benchmark::State& state)
{
    for (auto _ : state)
    {
        CNoiseLattice lattice(32, 32, 32);
        benchmark::DoNotOptimize(lattice.Lookup3D(1, 2, 3));
    }
}
BENCHMARK(LatticeConstruction);

void Noise3DSample(benchmark::State& state)
{
    const CNoiseLattice lattice(16, 16, 16);
    float x = 0.1f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(lattice.Noise3D(x, 2.7f, -1.3f));
        x += 0.37f;
    }
}
BENCHMARK(Noise3DSample);

} // namespace

BENCHMARK_MAIN();
