// Glyph cache speed: a bitmap hit (target: under 200 ns), from one thread and
// from four at once (all sweeping the same glyphs, the worst case: the shard
// locks and the entries' reference counts pass between the cores), and a miss
// (rasterising one glyph).

#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kSize = 32 * 64;

std::vector<uint32_t> Glyphs(const orvia::FontFace& face)
{
    std::vector<uint32_t> glyphs;
    for (char32_t c = U'!'; c <= U'~'; ++c)
        glyphs.push_back(face.GlyphForCodepoint(c));
    return glyphs;
}

void BM_BitmapHit(benchmark::State& state)
{
    static CGlyphFontCache cache;
    const auto face = cache.GetFont({"DejaVu Sans", 400, false});
    const std::vector<uint32_t> glyphs = Glyphs(*face);
    for (uint32_t glyph : glyphs)
        cache.GetBitmap(*face, glyph, kSize);
    size_t i = static_cast<size_t>(state.thread_index()) * 7;
    for (auto _ : state) {
        auto bitmap = cache.GetBitmap(*face, glyphs[i % glyphs.size()], kSize);
        benchmark::DoNotOptimize(bitmap.get());
        ++i;
    }
}
BENCHMARK(BM_BitmapHit)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BitmapHit)->Threads(4)->Unit(benchmark::kNanosecond);

void BM_OutlineHit(benchmark::State& state)
{
    CGlyphFontCache cache;
    const auto face = cache.GetFont({"DejaVu Sans", 400, false});
    const uint32_t glyph = face->GlyphForCodepoint(U'g');
    cache.GetOutline(*face, glyph);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.GetOutline(*face, glyph).get());
}
BENCHMARK(BM_OutlineHit)->Unit(benchmark::kNanosecond);

void BM_BitmapMiss(benchmark::State& state)
{
    CGlyphFontCache cache;
    const auto face = cache.GetFont({"DejaVu Sans", 400, false});
    const uint32_t glyph = face->GlyphForCodepoint(U'g');
    for (auto _ : state) {
        state.PauseTiming();
        cache.ClearGlyphs();   // so that every call renders
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache.GetBitmap(*face, glyph, kSize).get());
    }
}
BENCHMARK(BM_BitmapMiss)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
