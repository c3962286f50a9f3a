// The glyph texture cache: packing, look-up, pictures of glyphs and the
// texture hand-over through the GL interface; and the caret and selection
// drawing of a window.

#include "text/engine2d/Engine2DTestSupport.h"

#include "support/gl/RecordingGL.h"
#include "text/TextTestSupport.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using orvia::test::MakeWindow;
using orvia::test::RecordingGL;

int CountCalls(const RecordingGL& gl, const std::string& name)
{
    const auto calls = gl.Calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(name + "(", 0) == 0; }));
}

class Engine2DGlyphCache : public ::testing::Test
{
protected:
    // The cache entries of the window's characters.
    std::vector<CCacheChar> Entries()
    {
        std::vector<CCacheChar> out;
        CMyDisplayData& data = window->DisplayData();
        for (const auto& e : data.ElementList().Elements())
            out.push_back(CCacheChar::For(static_cast<CMyCharObj&>(*e), data));
        return out;
    }

    std::unique_ptr<CPelmar2dCGWnd> window = MakeWindow();
};

TEST_F(Engine2DGlyphCache, CachesEachGlyphOnceAndPacksThemApart)
{
    window->DLObject().AddWideText(QStringLiteral("Hello HH"));
    ROVUFontCache& cache = window->DisplayData().FontCache();
    std::vector<CCacheChar> entries = Entries();
    for (CCacheChar& e : entries) {
        const bool space = !e.HasKey();
        EXPECT_EQ(cache.CacheChar(e), !space);
    }
    EXPECT_EQ(cache.EntryCount(), 4u);   // H e l o; the space has no glyph
    const CCacheChar& h = entries[0];
    const CCacheChar& e = entries[1];
    EXPECT_TRUE(entries[6].SameKey(h));
    EXPECT_EQ(entries[6].m_nTexX, h.m_nTexX);
    EXPECT_GT(h.m_nWidth, 0);
    EXPECT_GT(h.m_nTop, 0);
    const bool apart = e.m_nTexX >= h.m_nTexX + h.m_nWidth || e.m_nTexY >= h.m_nTexY + h.m_nHeight;
    EXPECT_TRUE(apart);

    CCacheChar lookUp = CCacheChar::For(static_cast<CMyCharObj&>(*window->DisplayData().ElementList().At(2)),
                                        window->DisplayData());
    ASSERT_TRUE(cache.GetCacheChar(lookUp));
    EXPECT_EQ(lookUp.m_nTexX, entries[2].m_nTexX);

    std::vector<uint32_t> pixels;
    int32_t w = 0, hgt = 0;
    ASSERT_TRUE(cache.GetCacheCharDIB(h, pixels, w, hgt));
    EXPECT_EQ(w, h.m_nWidth);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * hgt);
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 255; }));
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; }));
}

TEST_F(Engine2DGlyphCache, TheCachedGlyphDrawGivesACharactersPicture)
{
    window->DLObject().AddWideText(QStringLiteral("A B"));
    CMyDisplayData& data = window->DisplayData();
    auto& letter = static_cast<CMyCharObj&>(*data.ElementList().Elements()[0]);
    auto& blank = static_cast<CMyCharObj&>(*data.ElementList().Elements()[1]);
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(data.DrawCachedChar(letter, pixels, width, height));
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; }))
        << "the glyph covers some of its picture";
    EXPECT_EQ(data.FontCache().EntryCount(), 1u) << "drawn into the cache";
    EXPECT_FALSE(data.DrawCachedChar(blank, pixels, width, height)) << "a blank has no glyph";
    EXPECT_TRUE(pixels.empty());
}

TEST_F(Engine2DGlyphCache, TexturesAreMadeOnceAndRefreshedWhenGlyphsAreAdded)
{
    window->DLObject().AddWideText(QStringLiteral("A"));
    ROVUFontCache& cache = window->DisplayData().FontCache();
    CCacheChar a = Entries()[0];
    ASSERT_TRUE(cache.CacheChar(a));
    RecordingGL gl;
    EXPECT_FALSE(cache.LoadTex(1, &gl));
    EXPECT_FALSE(cache.LoadTex(0, nullptr));
    ASSERT_TRUE(cache.LoadTex(0, &gl));
    ASSERT_TRUE(cache.LoadTex(0, &gl));
    EXPECT_EQ(CountCalls(gl, "GenTextures"), 1);
    EXPECT_EQ(CountCalls(gl, "TexImage2D"), 1);
    EXPECT_EQ(CountCalls(gl, "BindTexture"), 2);
    EXPECT_EQ(CountCalls(gl, "TexSubImage2D"), 0);

    window->DLObject().AddWideText(QStringLiteral("B"));
    CCacheChar b = Entries()[1];
    ASSERT_TRUE(cache.CacheChar(b));
    cache.TextureFilter(0);
    ASSERT_TRUE(cache.LoadTex(0, &gl));
    EXPECT_EQ(CountCalls(gl, "TexSubImage2D"), 1);
    // Only the rows the new glyph was written to are sent again.
    for (const std::string& call : gl.Calls()) {
        if (call.rfind("TexSubImage2D(", 0) != 0)
            continue;
        int target = 0, level = 0, x = 0, y = -1, width = 0, rows = 0;
        ASSERT_EQ(std::sscanf(call.c_str(), "TexSubImage2D(0x%X, %d, %d, %d, %d, %d", &target, &level, &x, &y,
                              &width, &rows),
                  6)
            << call;
        EXPECT_EQ(y, b.m_nTexY) << call;
        EXPECT_EQ(rows, b.m_nHeight) << call;
        EXPECT_EQ(width, 512) << call;
    }
    EXPECT_EQ(CountCalls(gl, "TexParameteri"), 4);   // linear when made, nearest now
    EXPECT_EQ(cache.TexSize(0), (orvia::engine2d::Point32{512, 512}));
    EXPECT_EQ(cache.TexSize(3), (orvia::engine2d::Point32{0, 0}));

    cache.ReleaseTextures(&gl);
    EXPECT_EQ(CountCalls(gl, "DeleteTextures"), 1);
}

TEST_F(Engine2DGlyphCache, FullPagesOpenNewOnesAndHugeGlyphsAreRefused)
{
    ROVUFontCache small(&orvia::test::LayoutCache(), 64);
    window->SetFontEffectData(orvia::test::FontOf("DejaVu Sans", 30), EFFPAR());
    window->DLObject().AddWideText(QStringLiteral("ABCDEFGHIJKLMNOP"));
    for (CCacheChar& e : Entries())
        ASSERT_TRUE(small.CacheChar(e));
    EXPECT_GT(small.PageCount(), 1);
    window->SetFontEffectData(orvia::test::FontOf("DejaVu Sans", 200), EFFPAR());
    window->DLObject().AddWideText(QStringLiteral("W"));
    CCacheChar huge = Entries().back();
    EXPECT_FALSE(small.CacheChar(huge));
}

TEST_F(Engine2DGlyphCache, CaretAndSelectionAreDrawnInClientPixels)
{
    window->DLObject().AddWideText(QStringLiteral("ab"));
    window->DLObject().HomeCursor();
    window->DLObject().CursorLeftRight(1, true);
    RecordingGL gl;
    window->PelPaintGL(&gl);
    EXPECT_EQ(CountCalls(gl, "Begin"), 2);   // the selection's quads and the caret's line
    EXPECT_EQ(CountCalls(gl, "Vertex2i"), 4 + 2);
    const orvia::engine2d::Rect32 caret = window->DisplayCaret();
    EXPECT_EQ(caret.left, window->DisplayData().ElementList().At(1)->GetX());

    // Where the window shows at twice its size from (100, 50) of the view,
    // the caret is drawn there, not at the engine's own origin.
    window->SetViewTransform(2.0, 2.0, {100, 50});
    RecordingGL shown;
    window->PelPaintGL(&shown);
    const std::vector<std::string> calls = shown.Calls();
    const std::string caretTop = "Vertex2i(" + std::to_string(100 + 2 * caret.left) + ", " +
                                 std::to_string(50 + 2 * caret.top) + ")";
    EXPECT_NE(std::find(calls.begin(), calls.end(), caretTop), calls.end()) << caretTop;
    window->SetCaretEnabled(false);
    EXPECT_TRUE(window->DisplayCaret().IsEmpty());
}

} // namespace
