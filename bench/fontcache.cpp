// Glyph cache speed: a bitmap hit (target: under 200 ns), from one thread and
// from four at once (all sweeping the same glyphs, the worst case: the shard
// locks and the entries' reference counts pass between the cores), and a miss
// (rasterising one glyph); and a shared 3D glyph buffer taken and given back
// by a character when the glyph's entry exists (the cost a page of flat 3D
// text pays per repeated character).

#include "core/types/CharacterObject.h"
#include "core/types/FontData.h"
#include "render/3DTextVBO.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphBufferClient.h"
#include "text/fonts/GlyphFontCache.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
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

// A flat square glyph as a 3D character.
class SquareCharacter : public orvia::IGlyphBufferClient
{
public:
    SquareCharacter()
    {
        m_object.GetVerticies()->Add(CSVector(0, 0, 0));
        m_object.GetVerticies()->Add(CSVector(1, 0, 0));
        m_object.GetVerticies()->Add(CSVector(1, 1, 0));
        m_object.GetVerticies()->Add(CSVector(0, 1, 0));
        m_object.GetTriangles()->Add(CMeshTriangle(0, 1, 2, 0, 0, 0));
        m_object.GetTriangles()->Add(CMeshTriangle(0, 2, 3, 0, 0, 0));
    }
    uint32_t GlyphId() const override { return 36; }
    std::unique_ptr<C3DTextVBO> CreateVertexBuffer() override
    {
        auto buffer = std::make_unique<C3DTextVBO>(this);
        return buffer->Load(&m_object, 0) < 0 ? nullptr : std::move(buffer);
    }
    void* BufferOwner() const override { return const_cast<SquareCharacter*>(this); }
    const CCharacterObject* GlyphCharacterObject() const override { return &m_object; }

private:
    CCharacterObject m_object;
};

void BM_GlyphBufferHit(benchmark::State& state)
{
    CGlyphFontCache cache;
    orvia::EnumLogFontA elf;
    elf.elfLogFont.lfHeight = -2048;
    std::strncpy(elf.elfLogFont.lfFaceName, "DejaVu Sans", sizeof elf.elfLogFont.lfFaceName - 1);
    const CFontData font(elf, orvia::NewTextMetricA{});
    SquareCharacter first, character;
    cache.AcquireBuffer(&font, &first);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.AcquireBuffer(&font, &character));
        cache.ReleaseBuffer(&character);
    }
    cache.ReleaseBuffer(&first);
}
BENCHMARK(BM_GlyphBufferHit)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
