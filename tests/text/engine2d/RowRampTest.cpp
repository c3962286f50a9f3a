// Colour ramps of character effects span the row the characters stand in:
// the glyphs of a row show one continuous ramp (the colour at the left edge
// of a glyph continues from the right edge of the glyph before it), glyphs
// of different sizes in one row take the same colour at the same height, and
// equal glyphs at different places of a ramped row are cached apart while
// plain glyphs still share one entry. Pixels are read from the engine's own
// glyph pictures, placed where the window draws them.

#include "text/engine2d/Engine2DTestSupport.h"

#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/GlyphStyle.h"
#include "text/engine2d/glyphs/GlyphTextureSource.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/fonts/GlyphBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using orvia::test::FontOf;
using orvia::test::MakeWindow;

AnchorInformation Anchor(uint32_t rgb)
{
    AnchorInformation a;
    a.SetColor(rgb);
    a.alpha = 255;
    a.inUse = 1;
    return a;
}

// Corner ramps: red on the left and blue on the right, or red on top and
// blue below.
EFFPAR RampEffects(bool horizontal)
{
    EFFPAR e;
    const uint32_t red = 0x0000FF, blue = 0xFF0000;
    e.faceRamp[0] = Anchor(red);                      // top left
    e.faceRamp[3] = Anchor(horizontal ? red : blue);  // bottom left
    e.faceRamp[6] = Anchor(blue);                     // bottom right
    e.faceRamp[9] = Anchor(horizontal ? blue : red);  // top right
    e.faceHasRamp = 1;
    return e;
}

struct Texel
{
    int32_t x;   // window pixel (left edge)
    int32_t y;
    int r, g, b, a;
};

// The texels of a character's cached picture, placed as the window draws it
// (pen at the character's x, baseline `ascent` below its top).
std::vector<Texel> PlacedTexels(const CMyCharObj& c, CMyDisplayData& data)
{
    CCacheChar entry = CCacheChar::For(c, data);
    EXPECT_TRUE(data.FontCache().CacheChar(entry));
    std::vector<uint32_t> argb;
    int32_t w = 0, h = 0;
    EXPECT_TRUE(data.FontCache().GetCacheCharDIB(entry, argb, w, h));
    const int32_t left = c.GetX() + entry.m_nLeft;
    const int32_t top = c.GetY() + c.GetMetrics().ascent - entry.m_nTop;
    std::vector<Texel> out;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * w + x];
            out.push_back({left + x, top + y, static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                           static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)});
        }
    }
    return out;
}

// The fully covered texel of a row of pixels furthest left (or right).
const Texel* EdgeTexel(const std::vector<Texel>& texels, int32_t y, bool rightmost)
{
    const Texel* best = nullptr;
    for (const Texel& t : texels) {
        if (t.y != y || t.a < 250)
            continue;
        if (!best || (rightmost ? t.x > best->x : t.x < best->x))
            best = &t;
    }
    return best;
}

class Engine2DRowRamp : public ::testing::Test
{
protected:
    CMyCharObj* Char(int32_t index)
    {
        return static_cast<CMyCharObj*>(window->DisplayData().ElementList().At(index));
    }
    void AddText(const QString& text, int32_t pixels, const EFFPAR& effects)
    {
        window->SetFontEffectData(FontOf("DejaVu Sans", pixels), effects);
        window->DLObject().AddWideText(text);
    }

    std::unique_ptr<CPelmar2dCGWnd> window = MakeWindow();
};

TEST_F(Engine2DRowRamp, AHorizontalRampRunsOnFromOneGlyphToTheNext)
{
    AddText(QStringLiteral("HH"), 48, RampEffects(true));
    CMyDisplayData& data = window->DisplayData();
    const CMyCharObj* first = Char(0);
    const CMyCharObj* second = Char(1);
    const orvia::engine2d::Rect32 row = first->RowBox();
    ASSERT_FALSE(row.IsEmpty());
    EXPECT_EQ(second->RowBox(), row);
    EXPECT_LE(row.left, first->GetX());
    EXPECT_GE(row.right, second->GetX() + second->Width() - 1);

    const std::vector<Texel> a = PlacedTexels(*first, data);
    const std::vector<Texel> b = PlacedTexels(*second, data);
    // Every covered texel of both glyphs has the ramp's colour at its place in the row.
    for (const std::vector<Texel>* texels : {&a, &b}) {
        for (const Texel& t : *texels) {
            if (t.a < 250)
                continue;
            const double along = (t.x + 0.5 - row.left) / row.Width();
            ASSERT_NEAR(t.b, 255.0 * along, 3.0) << "at x " << t.x;
            ASSERT_NEAR(t.r, 255.0 * (1.0 - along), 3.0) << "at x " << t.x;
        }
    }
    // So the left edge of the second glyph continues from the right edge of the first.
    const int32_t y = first->GetY() + first->GetMetrics().ascent - 10;
    const Texel* end1 = EdgeTexel(a, y, true);
    const Texel* start2 = EdgeTexel(b, y, false);
    ASSERT_NE(end1, nullptr);
    ASSERT_NE(start2, nullptr);
    ASSERT_GT(start2->x, end1->x);
    const double step = 255.0 * (start2->x - end1->x) / row.Width();
    EXPECT_NEAR(start2->b - end1->b, step, 3.0);
    EXPECT_GT(start2->b, end1->b);
}

TEST_F(Engine2DRowRamp, ATexturePatternRunsOnAcrossTheRow)
{
    // Stripes seven texels apart (one opaque red texel, six green ones)
    // starting at the row's left edge.
    constexpr int32_t kPeriod = 7;
    auto stripes = std::make_shared<CGlyphTextureSource::Picture>();
    stripes->width = kPeriod;
    stripes->height = 1;
    stripes->argb.assign(kPeriod, 0xFF00FF00u);
    stripes->argb[0] = 0xFFFF0000u;
    orvia::ServiceOrDefault<CGlyphTextureSource>().Put("row-stripes", stripes);
    EFFPAR e;
    e.SetFaceTextureName("row-stripes");
    e.faceHasTexture = 1;
    AddText(QStringLiteral("HH"), 40, e);
    CMyDisplayData& data = window->DisplayData();
    const orvia::engine2d::Rect32 row = Char(0)->RowBox();
    // The second glyph's pen falls between stripes, so a pattern restarted at
    // each pen would break there.
    ASSERT_NE((Char(1)->GetX() - row.left) % kPeriod, 0);
    int checked = 0;
    for (int32_t i : {0, 1}) {
        for (const Texel& t : PlacedTexels(*Char(i), data)) {
            if (t.a < 250)
                continue;
            const bool red = ((t.x - row.left) % kPeriod + kPeriod) % kPeriod == 0;
            ASSERT_EQ(t.r, red ? 255 : 0) << "glyph " << i << " at x " << t.x;
            ASSERT_EQ(t.g, red ? 0 : 255) << "glyph " << i << " at x " << t.x;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
    orvia::ServiceOrDefault<CGlyphTextureSource>().Clear();
}

TEST_F(Engine2DRowRamp, AVerticalRampGivesGlyphsOfOneRowTheSameColourAtOneHeight)
{
    AddText(QStringLiteral("H"), 60, RampEffects(false));
    AddText(QStringLiteral("H"), 24, RampEffects(false));
    CMyDisplayData& data = window->DisplayData();
    ASSERT_EQ(Char(0)->Line(), Char(1)->Line());
    const orvia::engine2d::Rect32 row = Char(0)->RowBox();
    const std::vector<Texel> big = PlacedTexels(*Char(0), data);
    const std::vector<Texel> small = PlacedTexels(*Char(1), data);
    int compared = 0;
    for (const Texel& s : small) {
        if (s.a < 250)
            continue;
        const double down = (s.y + 0.5 - row.top) / row.Height();
        EXPECT_NEAR(s.b, 255.0 * down, 3.0) << "at y " << s.y;
        for (const Texel& t : big) {
            if (t.y == s.y && t.a >= 250) {
                EXPECT_NEAR(t.b, s.b, 2) << "at y " << s.y;
                ++compared;
                break;
            }
        }
    }
    EXPECT_GT(compared, 5);
}

TEST_F(Engine2DRowRamp, RampedGlyphsAreCachedByPlaceAndPlainOnesShared)
{
    struct Case
    {
        const char* name;
        EFFPAR effects;
        bool sameKey;
    };
    const Case cases[] = {
        {"ramp", RampEffects(true), false},
        {"plain colour", orvia::test::EffectsOf(0x00FF00), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->DLObject().SelAll();
        window->DLObject().DeleteSel();
        AddText(QStringLiteral("HH"), 32, c.effects);
        CMyDisplayData& data = window->DisplayData();
        const CCacheChar k0 = CCacheChar::For(*Char(0), data);
        const CCacheChar k1 = CCacheChar::For(*Char(1), data);
        EXPECT_EQ(k0.SameKey(k1), c.sameKey);
        // The drawing thread's key from display data is the editing side's.
        window->PublishDisplayData();
        const auto display = window->GetDisplayData();
        ASSERT_GE(display->m_glyphs.size(), 2u);
        EXPECT_TRUE(data.FontCache().KeyFor(display->m_glyphs[0], *display).SameKey(k0));
        EXPECT_TRUE(data.FontCache().KeyFor(display->m_glyphs[1], *display).SameKey(k1));
    }
}

TEST_F(Engine2DRowRamp, TemplateRowsSpanTheirOwnRow)
{
    tagTemplate0 settings;
    settings.font = FontOf("DejaVu Sans", 40);
    settings.effects = RampEffects(true);
    settings.placement = {10, 10, 410, 110};
    settings.text = QStringLiteral("HH");
    CLegacyRowBased* rb = window->DLObject().AddLegacy2D(&settings)->RowBased();
    CLegacyRow* row = rb->GetRow(0);
    ASSERT_NE(row, nullptr);
    const CMyCharObj* first = row->GetEntry(0).GetCharacter();
    const CMyCharObj* second = row->GetEntry(1).GetCharacter();
    const orvia::engine2d::Rect32 box = first->RowBox();
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.Width(), static_cast<int32_t>(std::ceil(row->TextWidth())));
    EXPECT_EQ(box.Height(), row->Height());
    EXPECT_EQ(second->RowBox(), box);
    CMyDisplayData& data = window->DisplayData();
    const std::vector<Texel> b = PlacedTexels(*second, data);
    for (const Texel& t : b) {
        if (t.a < 250)
            continue;
        ASSERT_NEAR(t.b, 255.0 * (t.x + 0.5 - box.left) / box.Width(), 3.0) << "at x " << t.x;
    }
}

TEST(GlyphStyleRampFrame, AFrameWiderThanTheGlyphDrawsItsPartOfTheRamp)
{
    // A 10 x 10 box glyph whose frame runs 10 pixels further right: the
    // glyph shows the left half of the ramp (red to purple), texel for texel.
    orvia::GlyphBitmap box;
    box.width = box.height = box.top = 10;
    box.coverage.assign(100, 255);
    const CGlyphStyle style = CGlyphStyle::From(RampEffects(true));
    ASSERT_TRUE(style.HasPlacedFill());
    EXPECT_FALSE(CGlyphStyle::From(orvia::test::EffectsOf(0x00FF00)).HasPlacedFill());
    const CGlyphStyle::RampFrame frame{0, 10, 20, 10};
    const CGlyphStyle::Picture p = style.Render(box, &frame);
    ASSERT_EQ(p.width, 10);
    for (int32_t x = 0; x < 10; ++x) {
        const uint8_t* t = &p.rgba[static_cast<size_t>(5 * p.width + x) * 4];
        EXPECT_NEAR(t[2], 255.0 * (x + 0.5) / 20.0, 1.5) << x;
    }
    // Texels outside the frame take the colour of its nearest edge.
    const CGlyphStyle::RampFrame narrow{0, 10, 5, 10};
    const CGlyphStyle::Picture q = style.Render(box, &narrow);
    for (int32_t x = 5; x < 10; ++x)
        EXPECT_EQ(q.rgba[static_cast<size_t>(5 * 10 + x) * 4 + 2], q.rgba[(5 * 10 + 4) * 4 + 2]) << x;
    EXPECT_GT(q.rgba[(5 * 10 + 4) * 4 + 2], 220);
    // Without a frame the ramp spans the picture, as before.
    const CGlyphStyle::Picture own = style.Render(box);
    EXPECT_NEAR(own.rgba[(5 * 10 + 9) * 4 + 2], 255.0 * 9.5 / 10.0, 1.5);
    // A row box gives the frame against the pen and the baseline; an empty one none.
    const CGlyphStyle::RampFrame fromRow = CGlyphStyle::RowRampFrame({5, 20, 105, 60}, 30, 50);
    EXPECT_EQ(fromRow, (CGlyphStyle::RampFrame{-25, 30, 100, 40}));
    EXPECT_TRUE(CGlyphStyle::RowRampFrame({5, 20, 5, 60}, 30, 50).IsEmpty());
}

} // namespace
