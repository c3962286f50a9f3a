// The glyph font cache: font matching and fallback, glyph bitmaps and
// outlines, hit and miss counts, size accounting and trimming, threads.

#include "core/types/FontData.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/GlyphFontCache.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace orvia {
namespace {

constexpr int32_t kSize32 = 32 * 64;   // 32 pixels per em in 26.6

class GlyphFontCacheTest : public ::testing::Test
{
protected:
    GlyphFontCacheTest()
        : m_cache(CGlyphFontCache::kDefaultByteBudget, [this](const std::string& text) { m_notices.push_back(text); })
    {
    }

    std::shared_ptr<FontFace> DejaVu() { return m_cache.GetFont({"DejaVu Sans", 400, false}); }

    CGlyphFontCache m_cache;
    std::vector<std::string> m_notices;
};

TEST_F(GlyphFontCacheTest, FindsFamiliesByNameWeightAndStyle)
{
    struct Case
    {
        FontRequest request;
        const char* family;
        const char* style;
    };
    const Case cases[] = {
        {{"DejaVu Sans", 400, false}, "DejaVu Sans", "Book"},
        {{"DejaVu Sans", 700, false}, "DejaVu Sans", "Bold"},
        {{"dejavu sans", 700, true}, "DejaVu Sans", "Bold Oblique"},
        {{"DejaVu Serif", 0, false}, "DejaVu Serif", "Book"},
        {{"Arial", 400, false}, "Liberation Sans", "Regular"},   // the metric-compatible alias
        {{"Times New Roman", 700, true}, "Liberation Serif", "Bold Italic"},
    };
    for (const Case& c : cases) {
        auto face = m_cache.GetFont(c.request);
        ASSERT_NE(face, nullptr) << c.request.family;
        EXPECT_EQ(face->FamilyName(), c.family) << c.request.family;
        EXPECT_EQ(face->StyleName(), c.style) << c.request.family << " " << c.request.weight;
    }
    EXPECT_TRUE(m_notices.empty());
    // Each file is opened once, whatever asks for it.
    EXPECT_EQ(m_cache.GetFont({"DejaVu Sans", 400, false}), m_cache.GetFont({"DEJAVU SANS", 400, false}));
}

TEST_F(GlyphFontCacheTest, MissingFamilyFallsBackAndSaysSoOnce)
{
    auto face = m_cache.GetFont({"No Such Family Orvia", 400, false});
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->FamilyName(), kDefaultFontFamily);
    auto bold = m_cache.GetFont({"no such family orvia", 700, false});
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->StyleName(), "Bold");   // the fallback keeps the weight
    m_cache.GetFont({"No Such Family Orvia", 400, false});
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0], "Font family \"No Such Family Orvia\" is not installed; using \"DejaVu Sans\"");

    m_cache.GetFont({"Another Missing Face", 400, false});
    EXPECT_EQ(m_notices.size(), 2u);
    EXPECT_EQ(m_cache.FindFont({"Another Missing Face", 400, false}), nullptr);
    EXPECT_FALSE(m_cache.HasFamily("Another Missing Face"));
    EXPECT_TRUE(m_cache.HasFamily("Arial"));
}

TEST_F(GlyphFontCacheTest, FallbackFontHasTheCharacter)
{
    auto face = m_cache.GetFallbackFont({"DejaVu Sans", 400, false}, U'Ж');
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->HasCodepoint(U'Ж'));
    EXPECT_EQ(m_cache.GetFallbackFont({"DejaVu Sans", 400, false}, 0x10FFFD), nullptr);   // private use: nobody
}

TEST_F(GlyphFontCacheTest, CountsHitsAndMisses)
{
    auto face = DejaVu();
    ASSERT_NE(face, nullptr);
    const uint32_t a = face->GlyphForCodepoint(U'A');
    const uint32_t b = face->GlyphForCodepoint(U'B');

    auto first = m_cache.GetBitmap(*face, a, kSize32);
    auto again = m_cache.GetBitmap(*face, a, kSize32);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);   // the same shared entry
    m_cache.GetBitmap(*face, a, 2 * kSize32);   // another size
    m_cache.GetBitmap(*face, b, kSize32);
    m_cache.GetOutline(*face, a);
    m_cache.GetOutline(*face, a);

    const auto stats = m_cache.GetStats();
    EXPECT_EQ(stats.misses, 4u);
    EXPECT_EQ(stats.hits, 2u);
    EXPECT_EQ(stats.entries, 4u);

    // Requests that cannot be served are refused without counting or caching.
    EXPECT_EQ(m_cache.GetBitmap(*face, face->GlyphCount() + 5, kSize32), nullptr);
    EXPECT_EQ(m_cache.GetBitmap(*face, a, 0), nullptr);
    EXPECT_EQ(m_cache.GetBitmap(*face, a, -64), nullptr);
    EXPECT_EQ(m_cache.GetStats().entries, 4u);
}

TEST_F(GlyphFontCacheTest, BitmapsHoldCoverageAndMetrics)
{
    auto face = DejaVu();
    auto bitmap = m_cache.GetBitmap(*face, face->GlyphForCodepoint(U'H'), kSize32);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_GT(bitmap->width, 10);
    EXPECT_GT(bitmap->height, 20);
    EXPECT_GT(bitmap->top, 20);   // a capital stands on the baseline
    EXPECT_EQ(bitmap->coverage.size(), static_cast<size_t>(bitmap->width * bitmap->height));
    // The stems are fully covered somewhere; the middle of the top row is empty.
    uint8_t darkest = 0;
    for (uint8_t v : bitmap->coverage)
        darkest = std::max(darkest, v);
    EXPECT_EQ(darkest, 255);
    EXPECT_EQ(bitmap->At(bitmap->width / 2, 0), 0);
    const double expectedAdvance = 32.0 * face->GlyphAdvance(face->GlyphForCodepoint(U'H')) / face->UnitsPerEm();
    EXPECT_NEAR(bitmap->advance, expectedAdvance, 1e-3);
    // A space renders as an empty bitmap with an advance.
    auto space = m_cache.GetBitmap(*face, face->GlyphForCodepoint(U' '), kSize32);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width * space->height, 0);
    EXPECT_GT(space->advance, 0.0f);
}

TEST_F(GlyphFontCacheTest, OutlinesAreContoursInDesignUnits)
{
    auto face = DejaVu();
    const uint32_t o = face->GlyphForCodepoint(U'O');
    auto outline = m_cache.GetOutline(*face, o);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->ContourCount(), 2u);   // outside and inside
    EXPECT_EQ(outline->contourEnds.back() + 1, outline->points.size());
    EXPECT_EQ(outline->unitsPerEm, face->UnitsPerEm());
    EXPECT_EQ(outline->advance, face->GlyphAdvance(o));
    bool onCurve = false;
    bool control = false;
    for (const auto& point : outline->points) {
        onCurve |= point.kind == GlyphOutline::PointKind::OnCurve;
        control |= point.kind == GlyphOutline::PointKind::Conic;
        EXPECT_GE(point.x, outline->xMin);
        EXPECT_LE(point.y, outline->yMax);
    }
    EXPECT_TRUE(onCurve);
    EXPECT_TRUE(control);   // TrueType curves
    EXPECT_GT(outline->yMax, face->UnitsPerEm() / 2);
    EXPECT_EQ(m_cache.GetOutline(*face, face->GlyphForCodepoint(U' '))->ContourCount(), 0u);
}

TEST_F(GlyphFontCacheTest, AccountsBytesAndTrimsLeastRecentlyUsed)
{
    auto face = DejaVu();
    const uint32_t a = face->GlyphForCodepoint(U'a');
    const uint32_t b = face->GlyphForCodepoint(U'b');
    const uint32_t c = face->GlyphForCodepoint(U'c');
    auto bitmapA = m_cache.GetBitmap(*face, a, kSize32);
    auto bitmapB = m_cache.GetBitmap(*face, b, kSize32);
    auto bitmapC = m_cache.GetBitmap(*face, c, kSize32);
    EXPECT_EQ(m_cache.GetStats().bytes, bitmapA->ByteSize() + bitmapB->ByteSize() + bitmapC->ByteSize());

    m_cache.GetBitmap(*face, a, kSize32);   // a is now the most recently used
    const size_t freed = m_cache.Trim(bitmapA->ByteSize());
    EXPECT_EQ(freed, bitmapB->ByteSize() + bitmapC->ByteSize());
    EXPECT_EQ(m_cache.GetStats().entries, 1u);
    const uint64_t hits = m_cache.GetStats().hits;
    m_cache.GetBitmap(*face, a, kSize32);
    EXPECT_EQ(m_cache.GetStats().hits, hits + 1);
    // A trimmed entry stays valid for whoever holds it.
    EXPECT_GT(bitmapB->width, 0);

    m_cache.ClearGlyphs();
    EXPECT_EQ(m_cache.GetStats().bytes, 0u);
    EXPECT_EQ(m_cache.GetStats().entries, 0u);
}

TEST_F(GlyphFontCacheTest, StaysWithinItsBudget)
{
    auto face = DejaVu();
    auto probe = m_cache.GetBitmap(*face, face->GlyphForCodepoint(U'x'), kSize32);
    m_cache.SetByteBudget(probe->ByteSize() * 10);
    for (char32_t ch = U'A'; ch <= U'Z'; ++ch)
        m_cache.GetBitmap(*face, face->GlyphForCodepoint(ch), kSize32);
    EXPECT_LE(m_cache.GetStats().bytes, m_cache.ByteBudget());
    EXPECT_GT(m_cache.GetStats().entries, 0u);
    m_cache.SetByteBudget(0);
    EXPECT_EQ(m_cache.GetStats().entries, 0u);
}

TEST_F(GlyphFontCacheTest, ThreadsShareOneEntryPerGlyph)
{
    auto face = DejaVu();
    std::vector<uint32_t> glyphs;
    for (char32_t ch = U'a'; ch <= U'z'; ++ch)
        glyphs.push_back(face->GlyphForCodepoint(ch));
    constexpr int kThreads = 8;
    constexpr int kRounds = 20;
    std::vector<std::vector<const GlyphBitmap*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                for (size_t g = 0; g < glyphs.size(); ++g) {
                    // Each thread starts at another glyph so that misses collide.
                    const uint32_t glyph = glyphs[(g + static_cast<size_t>(t) * 3) % glyphs.size()];
                    auto bitmap = m_cache.GetBitmap(*face, glyph, kSize32);
                    if (round == kRounds - 1)
                        seen[t].push_back(bitmap.get());
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    const auto stats = m_cache.GetStats();
    EXPECT_EQ(stats.hits + stats.misses, static_cast<uint64_t>(kThreads * kRounds) * glyphs.size());
    EXPECT_EQ(stats.entries, glyphs.size());
    for (int t = 0; t < kThreads; ++t) {
        for (size_t g = 0; g < glyphs.size(); ++g) {
            const uint32_t glyph = glyphs[(g + static_cast<size_t>(t) * 3) % glyphs.size()];
            EXPECT_EQ(seen[t][g], m_cache.GetBitmap(*face, glyph, kSize32).get());
        }
    }
}

TEST_F(GlyphFontCacheTest, FontDataIsCountedAndShared)
{
    LogFontA logFont;
    logFont.lfHeight = -32;
    logFont.lfWeight = 700;
    std::strcpy(logFont.lfFaceName, "DejaVu Sans");

    CFontData* data = m_cache.AcquireFontData(logFont);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->GetName(), "DejaVu Sans");
    EXPECT_STREQ(data->GetEnumLogFont()->elfStyle, "Bold");
    const NewTextMetricA& metrics = *data->GetTextMetricsA();
    EXPECT_EQ(metrics.ntmSizeEM, 2048u);   // DejaVu's em square
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    EXPECT_GT(metrics.tmAscent, 25);
    EXPECT_LT(metrics.tmAscent, 40);
    EXPECT_EQ(metrics.tmWeight, 700);
    EXPECT_EQ(data->CreateConstructionFont().lfHeight, -2048);

    EXPECT_EQ(m_cache.AcquireFontData(logFont), data);   // the same record, counted
    EXPECT_TRUE(m_cache.AddFontDataReference(data));
    EXPECT_EQ(m_cache.FontDataReferences(data), 3);
    EXPECT_TRUE(m_cache.ReleaseCachedFont(data));
    EXPECT_TRUE(m_cache.ReleaseCachedFont(data));
    EXPECT_TRUE(m_cache.ReleaseCachedFont(data));   // deleted now
    EXPECT_EQ(m_cache.FontDataReferences(data), 0);
    EXPECT_FALSE(m_cache.ReleaseCachedFont(data));
    EXPECT_FALSE(m_cache.AddFontDataReference(nullptr));

    // A face that is not installed has no font data (no fallback here).
    std::strcpy(logFont.lfFaceName, "No Such Family Orvia");
    EXPECT_EQ(m_cache.AcquireFontData(logFont), nullptr);
    logFont.lfHeight = 0;
    EXPECT_EQ(m_cache.AcquireFontData(logFont), nullptr);
}

} // namespace
} // namespace orvia

namespace orvia {
namespace {

// Fontconfig set up on a folder of the test's own, empty at first.
class OwnFontFolder
{
public:
    OwnFontFolder()
    {
        const char* old = std::getenv("FONTCONFIG_FILE");
        m_oldConfig = old ? std::optional<std::string>(old) : std::nullopt;
        std::ofstream(m_root.file("fonts.conf"))
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n  <dir>"
            << FontsPath() << "</dir>\n  <cachedir>" << m_root.file("cache") << "</cachedir>\n</fontconfig>\n";
        std::filesystem::create_directories(FontsPath());
        ::setenv("FONTCONFIG_FILE", m_root.file("fonts.conf").c_str(), 1);
    }
    ~OwnFontFolder()
    {
        if (m_oldConfig)
            ::setenv("FONTCONFIG_FILE", m_oldConfig->c_str(), 1);
        else
            ::unsetenv("FONTCONFIG_FILE");
    }
    std::string FontsPath() const { return m_root.file("fonts"); }

private:
    test::TempDir m_root;
    std::optional<std::string> m_oldConfig;
};

TEST(GlyphFontCacheRescan, AFontInstalledAfterTheFirstLookIsFoundOnceTheListIsReadAgain)
{
    OwnFontFolder folder;
    CGlyphFontCache cache(CGlyphFontCache::kDefaultByteBudget, [](const std::string&) {});
    const FontRequest serif{"DejaVu Serif", 400, false};
    EXPECT_EQ(cache.FindFont(serif), nullptr) << "nothing is installed in the folder yet";
    EXPECT_FALSE(cache.LocateFontFile(serif));

    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                               folder.FontsPath() + "/DejaVuSerif.ttf");
    EXPECT_EQ(cache.FindFont(serif), nullptr) << "the map still holds the first look";
    const uint32_t rescans = cache.GetStats().rescans;
    ASSERT_TRUE(cache.RescanFonts());
    EXPECT_EQ(cache.GetStats().rescans, rescans + 1);
    const auto face = cache.FindFont(serif);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->FamilyName(), "DejaVu Serif");
    const auto file = cache.LocateFontFile(serif);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, folder.FontsPath() + "/DejaVuSerif.ttf");

    // And removed again: the next look finds nothing, the open face stays usable.
    std::filesystem::remove(folder.FontsPath() + "/DejaVuSerif.ttf");
    ASSERT_TRUE(cache.RescanFonts());
    EXPECT_EQ(cache.FindFont(serif), nullptr);
    EXPECT_EQ(face->FamilyName(), "DejaVu Serif");
}

} // namespace
} // namespace orvia
