// Glyph appearance drawn into glyph pictures: colour ramps and textures of
// the face and the edges, and flips, shears and rotations of the glyph, on
// small synthetic glyphs whose pictures are easy to reason about.

#include "text/engine2d/glyphs/GlyphStyle.h"
#include "text/engine2d/glyphs/GlyphTextureSource.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/fonts/GlyphBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A solid box glyph of w x h standing on the baseline at the pen.
orvia::GlyphBitmap Box(int32_t w, int32_t h, int32_t left = 0)
{
    orvia::GlyphBitmap g;
    g.width = w;
    g.height = h;
    g.left = left;
    g.top = h;
    g.coverage.assign(static_cast<size_t>(w) * h, 255);
    return g;
}

struct Texel
{
    int r, g, b, a;
};

Texel At(const CGlyphStyle::Picture& p, int32_t x, int32_t y)
{
    const uint8_t* t = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {t[0], t[1], t[2], t[3]};
}

// The covered columns (alpha over half) of a picture row: first and last.
std::pair<int32_t, int32_t> Span(const CGlyphStyle::Picture& p, int32_t y)
{
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < p.width; ++x) {
        if (At(p, x, y).a > 127) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

AnchorInformation Anchor(uint32_t rgb)
{
    AnchorInformation a;
    a.SetColor(rgb);
    a.alpha = 255;
    a.inUse = 1;
    return a;
}

// A top-to-bottom ramp from `top` to `bottom` (corners only).
void SetVerticalRamp(AnchorInformation* ramp, uint32_t top, uint32_t bottom)
{
    ramp[0] = Anchor(top);
    ramp[9] = Anchor(top);
    ramp[3] = Anchor(bottom);
    ramp[6] = Anchor(bottom);
}

class GlyphAppearance : public ::testing::Test
{
protected:
    void TearDown() override { orvia::ServiceOrDefault<CGlyphTextureSource>().Clear(); }
};

TEST_F(GlyphAppearance, FaceRampRunsOverThePicture)
{
    EFFPAR e;
    SetVerticalRamp(e.faceRamp, 0x0000FF, 0xFF0000);   // red on top, blue below
    e.faceHasRamp = 1;
    const CGlyphStyle style = CGlyphStyle::From(e);
    EXPECT_FALSE(style.IsPlain());
    const CGlyphStyle::Picture p = style.Render(Box(8, 20));
    ASSERT_EQ(p.height, 20);
    const Texel top = At(p, 4, 0);
    const Texel bottom = At(p, 4, 19);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_LT(bottom.r, 15);
    const Texel middle = At(p, 4, 10);
    EXPECT_NEAR(middle.r, 128, 16);
    EXPECT_EQ(middle.a, 255);
}

TEST_F(GlyphAppearance, EdgeRampAndFaceColourKeepTheirLayers)
{
    EFFPAR e;
    e.edgeCount = 1;
    e.edgeType[0] = EFFPAR::kEdgeBorder;
    e.edgeSize[0] = 3;
    e.SetEdgeColorWithAlpha(0, orvia::engine2d::ColorWithAlpha(0x000000, 255));
    SetVerticalRamp(e.edgeRamp[0], 0x00FF00, 0x00FF00);
    e.edgeHasRamp[0] = 1;
    const CGlyphStyle::Picture p = CGlyphStyle::From(e).Render(Box(10, 10));
    // The border (outside the box) is the ramp's green, the face white.
    const Texel border = At(p, 1, p.height / 2);
    EXPECT_GT(border.g, 240);
    EXPECT_LT(border.r, 15);
    const Texel face = At(p, p.width / 2, p.height / 2);
    EXPECT_EQ(face.r, 255);
    EXPECT_EQ(face.b, 255);
}

TEST_F(GlyphAppearance, FaceTextureRepeatsFromThePen)
{
    auto stripes = std::make_shared<CGlyphTextureSource::Picture>();
    stripes->width = 2;
    stripes->height = 1;
    stripes->argb = {0xFFFF0000u, 0x8000FF00u};   // opaque red, half green
    orvia::ServiceOrDefault<CGlyphTextureSource>().Put("stripes", stripes);

    EFFPAR e;
    e.SetFaceTextureName("stripes");
    e.faceHasTexture = 1;
    ASSERT_TRUE(e.FaceTextureInUse());
    const CGlyphStyle::Picture p = CGlyphStyle::From(e).Render(Box(6, 4));
    ASSERT_EQ(p.left, 0);
    for (int32_t x = 0; x < 6; ++x) {
        const Texel t = At(p, x, 1);
        if (x % 2 == 0) {
            EXPECT_EQ(t.r, 255) << x;
            EXPECT_EQ(t.a, 255) << x;
        } else {
            EXPECT_EQ(t.g, 255) << x;
            EXPECT_NEAR(t.a, 128, 1) << x;
        }
    }
}

TEST_F(GlyphAppearance, TextureFallsBackAndYieldsToARamp)
{
    // A texture that cannot be read leaves the face in its colour.
    EFFPAR e;
    e.SetFaceColorWithAlpha(orvia::engine2d::ColorWithAlpha(0x0000FF, 255));
    e.SetFaceTextureName("/nonexistent/orvia-texture.png");
    e.faceHasTexture = 1;
    CGlyphStyle::Picture p = CGlyphStyle::From(e).Render(Box(4, 4));
    EXPECT_EQ(At(p, 1, 1).r, 255);
    EXPECT_EQ(At(p, 1, 1).g, 0);

    // With the ramp switch on, the ramp is drawn, not the texture.
    SetVerticalRamp(e.faceRamp, 0x00FF00, 0x00FF00);
    e.faceHasRamp = 1;
    const CGlyphStyle style = CGlyphStyle::From(e);
    EXPECT_TRUE(style.FaceFill().ramp);
    EXPECT_TRUE(style.FaceFill().texture.empty());
    p = style.Render(Box(4, 4));
    EXPECT_EQ(At(p, 1, 1).g, 255);
}

TEST_F(GlyphAppearance, HorizontalShearLeansTheTopRight)
{
    EFFPAR e;
    e.hShear = 1.0;
    const CGlyphStyle::Picture p = CGlyphStyle::From(e).Render(Box(10, 10));
    // x moves by the height above the baseline: the picture is 20 wide, the
    // top row starts about 10 further right than the bottom row.
    EXPECT_EQ(p.width, 20);
    EXPECT_EQ(p.height, 10);
    EXPECT_EQ(p.left, 0);
    const auto top = Span(p, 0);
    const auto bottom = Span(p, 9);
    EXPECT_NEAR(top.first - bottom.first, 9, 1);
    EXPECT_NEAR(top.second - bottom.second, 9, 1);
}

TEST_F(GlyphAppearance, RotationTurnsAboutThePen)
{
    EFFPAR e;
    e.rotate = 90;   // counter-clockwise: a bar along the baseline stands up left of the pen
    const CGlyphStyle::Picture p = CGlyphStyle::From(e).Render(Box(20, 4));
    EXPECT_EQ(p.width, 4);
    EXPECT_EQ(p.height, 20);
    EXPECT_EQ(p.left, -4);
    EXPECT_EQ(p.top, 20);
    EXPECT_GT(At(p, 2, 10).a, 250);

    e.rotate = -270;   // the same turn
    EXPECT_EQ(CGlyphStyle::From(e).Rotation(), 90);
}

TEST_F(GlyphAppearance, FlipsMirrorInPlace)
{
    // An L: a full left column and a full bottom row.
    orvia::GlyphBitmap g = Box(6, 6);
    std::fill(g.coverage.begin(), g.coverage.end(), 0);
    for (int32_t i = 0; i < 6; ++i) {
        g.coverage[static_cast<size_t>(i) * 6] = 255;
        g.coverage[static_cast<size_t>(5) * 6 + i] = 255;
    }
    EFFPAR e;
    e.hFlip = 1;
    CGlyphStyle::Picture p = CGlyphStyle::From(e).Render(g);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.width, 6);
    EXPECT_GT(At(p, 5, 0).a, 250);   // the column moved to the right
    EXPECT_LT(At(p, 0, 0).a, 5);
    e.hFlip = 0;
    e.vFlip = 1;
    p = CGlyphStyle::From(e).Render(g);
    EXPECT_EQ(p.top, 6);
    EXPECT_GT(At(p, 3, 0).a, 250);   // the row moved to the top
    EXPECT_LT(At(p, 3, 5).a, 5);
}

TEST_F(GlyphAppearance, EdgesFollowTheFaceShearAndAddTheirOwn)
{
    EFFPAR e;
    e.hShear = 1.0;
    e.edgeCount = 1;
    e.edgeType[0] = EFFPAR::kEdgeOffset;
    e.edgeSize[0] = 0;
    e.SetEdgeColorWithAlpha(0, orvia::engine2d::ColorWithAlpha(0x000000, 255));
    // An offset of size 0 lies exactly under the face: no black shows.
    CGlyphStyle::Picture p = CGlyphStyle::From(e).Render(Box(10, 10));
    for (int32_t x = 0; x < p.width; ++x)
        EXPECT_FALSE(At(p, x, 0).a > 200 && At(p, x, 0).r < 50) << x;
    // A further shear of the edge leans it out past the face's top.
    e.edgeHShear[0] = 1.0;
    p = CGlyphStyle::From(e).Render(Box(10, 10));
    EXPECT_EQ(p.width, 30);
    const Texel shadow = At(p, 25, 0);
    EXPECT_GT(shadow.a, 200);
    EXPECT_LT(shadow.r, 50);
}

TEST_F(GlyphAppearance, DamagedGeometryIsBounded)
{
    EFFPAR e;
    e.hShear = 1.0e9;
    e.vShear = std::numeric_limits<double>::quiet_NaN();
    const CGlyphStyle style = CGlyphStyle::From(e);
    EXPECT_EQ(style.FaceGeometry().hShear1024, static_cast<int32_t>(CGlyphStyle::kMaxShear * 1024));
    EXPECT_EQ(style.FaceGeometry().vShear1024, 0);
    const CGlyphStyle::Picture p = style.Render(Box(10, 10));
    EXPECT_EQ(p.width, 10 + 4 * 10);
    e.rotate = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(CGlyphStyle::From(e).Rotation(), 232);
}

TEST_F(GlyphAppearance, ExtentForetellsThePictureSize)
{
    struct Case
    {
        const char* name;
        void (*set)(EFFPAR&);
    };
    const Case cases[] = {
        {"plain", [](EFFPAR&) {}},
        {"shear", [](EFFPAR& e) { e.hShear = -0.7; e.vShear = 0.3; }},
        {"rotate", [](EFFPAR& e) { e.rotate = 33; }},
        {"flip", [](EFFPAR& e) { e.hFlip = 1; e.vFlip = 1; }},
        {"aspect and border", [](EFFPAR& e) {
             e.aspect = 1.7;
             e.edgeCount = 1;
             e.edgeType[0] = EFFPAR::kEdgeGlow;
             e.edgeSize[0] = 6;
         }},
        {"leaning shadow", [](EFFPAR& e) {
             e.rotate = 200;
             e.edgeCount = 1;
             e.edgeType[0] = EFFPAR::kEdgeDropShadow;
             e.edgeSize[0] = 5;
             e.edgeHShear[0] = 2.0;
         }},
    };
    for (const Case& c : cases) {
        EFFPAR e;
        c.set(e);
        const CGlyphStyle style = CGlyphStyle::From(e, e.aspect);
        const orvia::GlyphBitmap glyph = Box(13, 17, 2);
        int32_t w = 0, h = 0;
        style.Extent(glyph, w, h);
        const CGlyphStyle::Picture p = style.Render(glyph);
        EXPECT_EQ(w, p.width) << c.name;
        EXPECT_EQ(h, p.height) << c.name;
    }
}

TEST_F(GlyphAppearance, AppearanceTellsStylesApart)
{
    ROVUFontCache cache(nullptr);
    EFFPAR plain;
    EXPECT_EQ(cache.StyleFor(plain), 0);
    EFFPAR sheared;
    sheared.hShear = 0.25;
    EFFPAR rotated;
    rotated.rotate = 10;
    EFFPAR ramped;
    SetVerticalRamp(ramped.faceRamp, 0x0000FF, 0xFF0000);
    ramped.faceHasRamp = 1;
    EFFPAR otherRamp = ramped;
    otherRamp.faceRamp[3].SetColor(0x00FF00);
    const int32_t ids[] = {cache.StyleFor(sheared), cache.StyleFor(rotated), cache.StyleFor(ramped),
                           cache.StyleFor(otherRamp)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GT(ids[i], 0);
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_NE(ids[i], ids[j]) << i << " " << j;
    }
    EXPECT_EQ(cache.StyleFor(sheared), ids[0]);
}

TEST_F(GlyphAppearance, TextureSourceKeepsABoundedTable)
{
    CGlyphTextureSource& source = orvia::ServiceOrDefault<CGlyphTextureSource>();
    auto one = std::make_shared<CGlyphTextureSource::Picture>();
    one->width = 1;
    one->height = 1;
    one->argb = {0xFF000000u};
    for (size_t i = 0; i < CGlyphTextureSource::kMaxPictures + 5; ++i)
        source.Put("t" + std::to_string(i), one);
    EXPECT_EQ(source.Count(), CGlyphTextureSource::kMaxPictures);
    EXPECT_EQ(source.Get("t0"), nullptr);   // the oldest went (and now reads as missing)
    EXPECT_NE(source.Get("t10"), nullptr);
    // A picture whose pixels do not match its size is taken as missing.
    auto broken = std::make_shared<CGlyphTextureSource::Picture>();
    broken->width = 100;
    broken->height = 100;
    source.Put("broken", broken);
    EXPECT_EQ(source.Get("broken"), nullptr);
}

} // namespace
