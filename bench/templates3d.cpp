// 3D characters: a bevelled Latin glyph extruded (target: under 2 ms), a
// flat character taking the glyph font cache's shared buffer of a glyph that
// another character already holds (target: under 5 us), and a page of 200
// flat characters of 40 glyphs, which uploads one buffer per glyph (the
// counter "buffers" says how many the page made).

#include "core/types/FontData.h"
#include "core/types/FontRecords.h"
#include "core/types/TextObject.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/extrusion/GlyphExtruder.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphBufferCache.h"
#include "text/fonts/GlyphFontCache.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

CFontData* DejaVu()
{
    orvia::LogFontA font;
    font.lfHeight = -48;
    std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof font.lfFaceName - 1);
    return orvia::ServiceOrDefault<CGlyphFontCache>().AcquireFontData(font);
}

std::unique_ptr<CCharacterPrimitive> Flat(int32_t code, CFontData* font)
{
    return std::make_unique<CCharacterPrimitive>(code, font, nullptr, CCharacterPrimitive::kNoGlyphId,
                                                 CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
}

void BM_ExtrudeBevelledGlyph(benchmark::State& state)
{
    CGlyphFontCache& cache = orvia::ServiceOrDefault<CGlyphFontCache>();
    const auto face = cache.GetFont({"DejaVu Sans", 400, false});
    const auto outline = cache.GetOutline(*face, face->GlyphForCodepoint(static_cast<char32_t>(state.range(0))));
    orvia::extrusion::ExtrusionSettings settings;
    settings.cornerStyle = CTextObject::kBevel;
    settings.cornerLocation = CTextObject::kBothFaces;
    settings.cornerDepth = 0.02;
    settings.depth = 0.1;
    for (auto _ : state) {
        orvia::extrusion::ExtrusionResult result;
        benchmark::DoNotOptimize(orvia::extrusion::GlyphExtruder::Extrude(*outline, settings, &result, nullptr));
        benchmark::DoNotOptimize(result.mesh.triangles.data());
    }
}
BENCHMARK(BM_ExtrudeBevelledGlyph)->Arg('A')->Arg('g')->Arg('&')->Unit(benchmark::kMicrosecond);

void BM_SharedBufferHit(benchmark::State& state)
{
    CFontData* font = DejaVu();
    const auto holder = Flat('e', font);
    auto character = Flat('e', font);
    for (auto _ : state) {
        character->ReleaseCachedBuffer();
        benchmark::DoNotOptimize(character->AcquireVertexBuffer());
    }
    character.reset();
    ReleaseCachedFont(font);
}
BENCHMARK(BM_SharedBufferHit)->Unit(benchmark::kNanosecond);

void BM_FlatPageOfRepeatedGlyphs(benchmark::State& state)
{
    CFontData* font = DejaVu();
    const char* letters = "ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrst";   // 40 glyphs
    size_t buffers = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CCharacterPrimitive>> page;
        page.reserve(200);
        for (int i = 0; i < 200; ++i)
            page.push_back(Flat(letters[i % 40], font));
        std::set<const void*> distinct;
        for (const auto& character : page)
            distinct.insert(character->GetVertexBuffer());
        buffers = distinct.size();
    }
    state.counters["buffers"] = static_cast<double>(buffers);
    CCharacterPrimitive::ClearDefaultFontData();
    ReleaseCachedFont(font);
}
BENCHMARK(BM_FlatPageOfRepeatedGlyphs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
