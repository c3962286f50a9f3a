// Caching the characters of a text window and drawing them as one batch of
// quads; the legacy bitmap-glyph selection.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/LegacyGlyphSelection.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvia::test::CountPrefix;
using orvia::test::RecordingGL;
using Calls = std::vector<std::string>;

class WindowGlyphBatch : public orvia::test::RecordingGLWindowTest
{
protected:
    void SetUp() override
    {
        RecordingGLWindowTest::SetUp();
        window.LegacyWindow().DLObject().AddWideText(QStringLiteral("abc"));
        data().Layout();
        for (int32_t i = 0; i < 3; ++i)
            ASSERT_TRUE(window.CacheChar(Char(i)));
    }
    CMyDisplayData& data() { return window.LegacyWindow().DisplayData(); }
    CMyCharObj* Char(int32_t index) { return static_cast<CMyCharObj*>(data().ElementList().At(index)); }

    CWindow2D window;
};

TEST_F(WindowGlyphBatch, OneBatchOneBindForCharactersOnOnePage)
{
    window.ResetGlyphBatchState();
    gl.ClearCalls();
    for (int32_t i = 0; i < 3; ++i)
        window.DrawCachedGlyphQuad(Char(i), &data(), &gl);
    Calls calls = gl.Calls();
    EXPECT_EQ(CountPrefix(calls, "BindTexture("), 1);
    EXPECT_EQ(CountPrefix(calls, "Begin(0x7)"), 1);   // GL_QUADS
    EXPECT_EQ(CountPrefix(calls, "Vertex2f("), 12);
    EXPECT_EQ(CountPrefix(calls, "End("), 0);          // the batch stays open
    EXPECT_TRUE(window.IsGlyphBatchOpen());

    window.EndGlyphBatch(&gl);
    EXPECT_FALSE(window.IsGlyphBatchOpen());
    EXPECT_EQ(CountPrefix(gl.Calls(), "End("), 1);
}

TEST_F(WindowGlyphBatch, MatteCharactersDrawWithReplace)
{
    Char(1)->Mask(true);
    window.ResetGlyphBatchState();
    gl.ClearCalls();
    for (int32_t i = 0; i < 3; ++i)
        window.DrawCachedGlyphQuad(Char(i), &data(), &gl);
    window.EndGlyphBatch(&gl);
    const Calls calls = gl.Calls();
    EXPECT_EQ(CountPrefix(calls, "TexEnvi(0x2300, 0x2200, 7681)"), 1);   // replace for the matte
    EXPECT_EQ(CountPrefix(calls, "TexEnvi(0x2300, 0x2200, 8448)"), 1);   // modulate after it
    EXPECT_EQ(CountPrefix(calls, "Begin(0x7)"), 3);                        // each switch ends the batch
}

// A font table whose slot 3 has a bitmap with chosen character flags.
class BitmapFontTable : public orvia::test::FakeLegacyFontTable
{
public:
    BitmapFontTable()
    {
        font.dib = &pixels;
        font.charFlags['A'] = 0xAA;
        font.charFlags['B'] = 0x40;
        font.charFlags['C'] = 0x02;
        font.charFlags['D'] = 0x01;
    }
    const BitmapFont* GetBitmapFont(int32_t index) const override { return index == 3 ? &font : nullptr; }

    int pixels = 0;
    BitmapFont font;
};

TEST(LegacyGlyphSelection, IndexCodeAndFlagsChooseTheBitmap)
{
    BitmapFontTable table;
    const uint32_t palette[2] = {0, 0xFFFFFF};
    struct Case
    {
        const char* label;
        int32_t index;
        uint32_t code;
        bool used;
    };
    const Case cases[] = {
        {"mark 0xAA", 3, 'A', true},      {"index 256 + 3 is 3", 259, 'A', true},
        {"bit 0x40", 3, 'B', true},       {"bit 0x02", 3, 'C', true},
        {"other bits", 3, 'D', false},    {"no flags", 3, 'E', false},
        {"index 16", 16, 'A', false},     {"slot without bitmap", 4, 'A', false},
        {"code 0xC0", 3, 0xC0, false},    {"negative index", -1, 'A', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LegacyGlyphSelection s = LegacyGlyphSelection::Select(&table, c.index, c.code, palette);
        EXPECT_EQ(s.used, c.used ? 1 : 0);
        EXPECT_EQ(s.dib, c.used ? static_cast<const void*>(&table.pixels) : nullptr);
        EXPECT_EQ(s.fontIndex, c.used ? 3 : 0);
        EXPECT_EQ(s.palette, c.used ? palette : nullptr);
    }
    EXPECT_EQ(LegacyGlyphSelection::NormaliseIndex(259), 3);
    EXPECT_EQ(LegacyGlyphSelection::NormaliseIndex(255), 255);
    EXPECT_EQ(LegacyGlyphSelection::Select(nullptr, 3, 'A', palette).used, 0);
}

} // namespace
