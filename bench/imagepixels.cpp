// Image pixels: converting a 2048 x 2048 32-bit bitmap into an image's
// texture block (LoadPixelsFromDib), as a pasted or imported picture does.
// Target: under 15 ms. Argument: 1 to force the pixels opaque.

#include "objects2d/ImagePixels.h"
#include "render/Dib.h"

#include <benchmark/benchmark.h>

namespace {

CDib Picture(int side)
{
    CDib dib;
    dib.Create(side, side, 32);
    for (int y = 0; y < side; ++y) {
        uint8_t* p = dib.Row(y);
        for (int x = 0; x < side; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 0x80;
        }
    }
    return dib;
}

void BM_LoadPixelsFromDib2048(benchmark::State& state)
{
    constexpr int kSide = 2048;
    const CDib dib = Picture(kSide);
    const bool opaque = state.range(0) != 0;
    orvia::ImagePixels image;
    for (auto _ : state) {
        const bool ok = image.LoadPixelsFromDib(dib, kSide, kSide, kSide, kSide, nullptr, nullptr, 0, opaque);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.m_pPixels->pBits);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSide} * kSide * 4);
}
BENCHMARK(BM_LoadPixelsFromDib2048)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same picture in a texture twice its size (3-byte rows widened to 4).
void BM_LoadPixelsFromDib24(benchmark::State& state)
{
    constexpr int kSide = 1500;
    CDib dib;
    dib.Create(kSide, kSide, 24);
    orvia::ImagePixels image;
    const int extra = dib.RowBytes() - kSide * 3;
    for (auto _ : state) {
        const bool ok = image.LoadPixelsFromDib(dib, kSide, kSide, 2048, 2048, nullptr, nullptr, extra, false);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LoadPixelsFromDib24)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
