// The cache of extruded glyphs: a glyph extruded once with one set of
// settings is copied for every later character that shows it, other
// settings or another glyph extrude anew, and the cache keeps at most its
// capacity, letting the least recently used entry go first.

#include "templates3d/Templates3dTestSupport.h"

#include "core/types/TextObject.h"
#include "templates3d/characters/extrusion/ExtrusionCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvia::test {
namespace {

using orvia::extrusion::ExtrusionCache;
using orvia::extrusion::ExtrusionResult;
using orvia::extrusion::ExtrusionSettings;

class ExtrusionCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::ServiceOrDefault<ExtrusionCache>().Clear();
        m_font = AcquireFont("DejaVu Sans");
        ASSERT_NE(m_font, nullptr);
    }
    void TearDown() override
    {
        CCharacterPrimitive::ClearDefaultFontData();
        ReleaseCachedFont(m_font);
        orvia::ServiceOrDefault<ExtrusionCache>().Clear();
    }
    static int32_t VertexCount(const CCharacterPrimitive& character)
    {
        return character.CharacterObject().GetVerticies()->GetSize();
    }
    CFontData* m_font = nullptr;
};

TEST_F(ExtrusionCacheTest, AGlyphExtrudedOnceIsCopiedForTheNextCharacter)
{
    ExtrusionCache& cache = orvia::ServiceOrDefault<ExtrusionCache>();
    auto first = MakeCharacter('A', m_font);
    ASSERT_GT(first->CharacterObject().GetMeshElementCount(), 0);
    EXPECT_EQ(cache.Size(), 1u);
    auto second = MakeCharacter('A', m_font);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(VertexCount(*second), VertexCount(*first));
    EXPECT_EQ(second->CharacterObject().GetMeshElementCount(), first->CharacterObject().GetMeshElementCount());
    EXPECT_EQ(second->CharacterObject().GetAdvanceWidth(), first->CharacterObject().GetAdvanceWidth());

    // Another glyph, or the same one deeper, is an extrusion of its own.
    auto other = MakeCharacter('B', m_font);
    EXPECT_EQ(cache.Size(), 2u);
    auto deep = MakeCharacter('A', m_font);
    Extrude(*deep, 0.05, CTextObject::kSquare);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_GT(VertexCount(*deep), VertexCount(*first));
    // The deep one again is copied, with its sides.
    auto deepAgain = MakeCharacter('A', m_font);
    Extrude(*deepAgain, 0.05, CTextObject::kSquare);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(VertexCount(*deepAgain), VertexCount(*deep));

    // The placeholder square is made by hand, not from a font's outline,
    // and not kept.
    const std::unique_ptr<CFontData> wingdings = MadeFont("Wingdings");
    auto square = MakeCharacter('n', wingdings.get());
    EXPECT_GT(square->CharacterObject().GetMeshElementCount(), 0);
    EXPECT_EQ(cache.Size(), 3u);
}

TEST_F(ExtrusionCacheTest, TheLeastRecentlyUsedEntryGoesFirst)
{
    ExtrusionCache& cache = orvia::ServiceOrDefault<ExtrusionCache>();
    auto outline = std::make_shared<const GlyphOutline>();
    const auto settingsOf = [](size_t i) {
        ExtrusionSettings settings;
        settings.scaleX = 1.0 + static_cast<double>(i);
        return settings;
    };
    for (size_t i = 0; i < ExtrusionCache::kCapacity; ++i)
        cache.Store(outline, settingsOf(i), std::make_shared<const ExtrusionResult>());
    EXPECT_EQ(cache.Size(), ExtrusionCache::kCapacity);
    // Entry 0 was used again: entry 1 is now the oldest and goes.
    EXPECT_NE(cache.Find(outline, settingsOf(0)), nullptr);
    cache.Store(outline, settingsOf(ExtrusionCache::kCapacity), std::make_shared<const ExtrusionResult>());
    EXPECT_EQ(cache.Size(), ExtrusionCache::kCapacity);
    EXPECT_NE(cache.Find(outline, settingsOf(0)), nullptr);
    EXPECT_EQ(cache.Find(outline, settingsOf(1)), nullptr);
    EXPECT_NE(cache.Find(outline, settingsOf(ExtrusionCache::kCapacity)), nullptr);
    // Nothing is found for no outline, and nothing without one is kept.
    EXPECT_EQ(cache.Find(nullptr, settingsOf(0)), nullptr);
    cache.Store(nullptr, settingsOf(0), std::make_shared<const ExtrusionResult>());
    EXPECT_EQ(cache.Size(), ExtrusionCache::kCapacity);
}

TEST_F(ExtrusionCacheTest, TheBytesKeptStayWithinTheBudget)
{
    const auto outline = std::make_shared<const GlyphOutline>();
    const auto resultOf = [](size_t vertices) {
        auto result = std::make_shared<ExtrusionResult>();
        result->mesh.positions.resize(vertices);
        return std::shared_ptr<const ExtrusionResult>(result);
    };
    const auto settingsOf = [](int i) {
        ExtrusionSettings settings;
        settings.depth = 0.01 * i;
        return settings;
    };
    const size_t one = ExtrusionCache::BytesOf(*resultOf(1000));
    ExtrusionCache cache(16, 3 * one);
    for (int i = 0; i < 3; ++i)
        cache.Store(outline, settingsOf(i), resultOf(1000));
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Bytes(), 3 * one);
    // A fourth pushes the oldest out; one larger than the budget is not kept.
    cache.Store(outline, settingsOf(3), resultOf(1000));
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Find(outline, settingsOf(0)), nullptr);
    EXPECT_LE(cache.Bytes(), 3 * one);
    cache.Store(outline, settingsOf(4), resultOf(4000));
    EXPECT_EQ(cache.Find(outline, settingsOf(4)), nullptr);
    EXPECT_EQ(cache.Size(), 3u);
    // Stored again, an entry counts its bytes once.
    cache.Store(outline, settingsOf(3), resultOf(1000));
    EXPECT_EQ(cache.Bytes(), 3 * one);
    cache.Clear();
    EXPECT_EQ(cache.Bytes(), 0u);
}

} // namespace
} // namespace orvia::test
