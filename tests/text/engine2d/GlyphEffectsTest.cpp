// Effects drawn into the glyph pictures of the glyph texture cache: face
// colour and alpha, softness, stretch, borders, glows, drop shadows and
// offsets, a face ramp, a shear and a rotation, compared with small reference pictures under
// tests/data/text/engine2d/ (tolerance 2 per channel), and the style keys
// that keep differently drawn glyphs apart.
//
// To make the references again after a deliberate change, run with
// ORVIA_UPDATE_REFERENCES=1 and look at the pictures before committing them.

#include "text/engine2d/Engine2DTestSupport.h"

#include "platform/egl/ImageCompare.h"
#include "platform/egl/PngFile.h"
#include "support/TempDir.h"
#include "text/TextTestSupport.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/glyphs/GlyphStyle.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using orvia::test::FontOf;
using orvia::test::MakeWindow;

const std::string kDataDir = orvia::test::testDataDir() + "/text/engine2d/";

EFFPAR Edge(int32_t type, int32_t size, uint32_t rgb, int32_t angle = 135, int32_t blur = 0)
{
    EFFPAR e;
    e.edgeCount = 1;
    e.edgeType[0] = type;
    e.edgeSize[0] = size;
    e.edgeAngle[0] = angle;
    e.edgeBlur[0] = blur;
    e.SetEdgeColorWithAlpha(0, orvia::engine2d::ColorWithAlpha(rgb, 255));
    return e;
}

class Engine2DGlyphEffects : public ::testing::Test
{
protected:
    // The cached picture of one character drawn with the effects.
    orvia::Image Picture(char32_t code, const EFFPAR& effects, CCacheChar* entryOut = nullptr,
                         LOGFONTA font = FontOf("DejaVu Sans", 32))
    {
        window->DLObject().SelAll();
        window->DLObject().DeleteSel();
        window->SetFontEffectData(font, effects);
        window->DLObject().AddWideText(QString(QChar(static_cast<char16_t>(code))));
        CMyDisplayData& data = window->DisplayData();
        auto* c = static_cast<CMyCharObj*>(data.ElementList().At(0));
        CCacheChar entry = CCacheChar::For(*c, data);
        EXPECT_TRUE(data.FontCache().CacheChar(entry));
        if (entryOut)
            *entryOut = entry;
        std::vector<uint32_t> argb;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(data.FontCache().GetCacheCharDIB(entry, argb, w, h));
        orvia::Image image(w, h);
        for (int32_t i = 0; i < w * h; ++i) {
            const uint32_t p = argb[static_cast<size_t>(i)];
            image.pixels[static_cast<size_t>(i) * 4 + 0] = static_cast<uint8_t>(p >> 16);
            image.pixels[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(p >> 8);
            image.pixels[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(p);
            image.pixels[static_cast<size_t>(i) * 4 + 3] = static_cast<uint8_t>(p >> 24);
        }
        return image;
    }

    static int MaxChannel(const orvia::Image& image, int channel)
    {
        int best = 0;
        for (size_t i = static_cast<size_t>(channel); i < image.pixels.size(); i += 4)
            best = std::max<int>(best, image.pixels[i]);
        return best;
    }

    std::unique_ptr<CPelmar2dCGWnd> window = MakeWindow();
};

TEST_F(Engine2DGlyphEffects, PicturesMatchTheReferences)
{
    struct Case
    {
        const char* name;
        std::function<EFFPAR()> effects;
    };
    const Case cases[] = {
        {"face-red", [] { return orvia::test::EffectsOf(0x0000FF); }},
        {"border", [] { return Edge(EFFPAR::kEdgeBorder, 3, 0xFF0000); }},
        {"drop-shadow", [] { return Edge(EFFPAR::kEdgeDropShadow, 6, 0x000000); }},
        {"glow", [] { return Edge(EFFPAR::kEdgeGlow, 8, 0x00FFFF); }},
        {"offset", [] { return Edge(EFFPAR::kEdgeOffset, 4, 0x00FF00, 90); }},
        {"soft", [] {
             EFFPAR e = orvia::test::EffectsOf(0xFFFFFF, 200);
             e.softness = 2;
             return e;
         }},
        {"border-and-shadow", [] {
             EFFPAR e = Edge(EFFPAR::kEdgeBorder, 2, 0x000000);
             e.edgeCount = 2;
             e.edgeType[1] = EFFPAR::kEdgeDropShadow;
             e.edgeSize[1] = 5;
             e.edgeAngle[1] = 135;
             e.SetEdgeColorWithAlpha(1, orvia::engine2d::ColorWithAlpha(0x404040, 128));
             e.SetFaceColorWithAlpha(orvia::engine2d::ColorWithAlpha(0x00D7FF, 255));
             return e;
         }},
        {"aspect", [] {
             EFFPAR e;
             e.aspect = 1.6;
             return e;
         }},
        {"ramp-face", [] {
             EFFPAR e;
             for (int corner : {0, 3, 6, 9}) {
                 e.faceRamp[corner].SetColor(corner == 0 || corner == 9 ? 0x00FFFF : 0xFF0000);
                 e.faceRamp[corner].alpha = 255;
                 e.faceRamp[corner].inUse = 1;
             }
             e.faceHasRamp = 1;
             return e;
         }},
        {"shear-border", [] {
             EFFPAR e = Edge(EFFPAR::kEdgeBorder, 2, 0x0000FF);
             e.hShear = 0.4;
             return e;
         }},
        {"rotate-shadow", [] {
             EFFPAR e = Edge(EFFPAR::kEdgeDropShadow, 5, 0x000000);
             e.rotate = 30;
             return e;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const orvia::Image picture = Picture(U'R', c.effects());
        const std::string reference = kDataDir + "effect-" + c.name + ".png";
        if (std::getenv("ORVIA_UPDATE_REFERENCES")) {
            std::string error;
            ASSERT_TRUE(orvia::WritePng(reference, picture, &error)) << error;
        }
        orvia::test::TempDir dir;
        std::string error;
        const auto difference = orvia::CompareImageWithPng(picture, reference, 2, dir.file("difference.png"), &error);
        ASSERT_TRUE(difference.has_value()) << error;
        EXPECT_TRUE(difference->Matches()) << difference->differingPixels << " pixels differ, at most by "
                                           << difference->maxChannelDifference;
    }
}

TEST_F(Engine2DGlyphEffects, EdgesGrowThePictureWhereTheyReach)
{
    CCacheChar plain, border, shadow, offsetUp;
    const orvia::Image p = Picture(U'H', EFFPAR(), &plain);
    Picture(U'H', Edge(EFFPAR::kEdgeBorder, 4, 0xFF0000), &border);
    Picture(U'H', Edge(EFFPAR::kEdgeDropShadow, 6, 0x000000, 135, 1), &shadow);
    Picture(U'H', Edge(EFFPAR::kEdgeOffset, 5, 0x000000, 0), &offsetUp);
    // A border reaches all round, by its size and a texel of rim.
    EXPECT_EQ(border.m_nLeft, plain.m_nLeft - 5);
    EXPECT_EQ(border.m_nTop, plain.m_nTop + 5);
    EXPECT_EQ(border.m_nWidth, plain.m_nWidth + 10);
    // A shadow down and right reaches left and up by its blur only.
    EXPECT_EQ(shadow.m_nLeft, plain.m_nLeft - 2);
    EXPECT_EQ(shadow.m_nTop, plain.m_nTop + 2);
    EXPECT_EQ(shadow.m_nWidth, plain.m_nWidth + 2 + 4 + 2);
    // An offset straight up reaches up only.
    EXPECT_EQ(offsetUp.m_nTop, plain.m_nTop + 5);
    EXPECT_EQ(offsetUp.m_nHeight, plain.m_nHeight + 5);
    EXPECT_EQ(offsetUp.m_nWidth, plain.m_nWidth);
    // The plain glyph is white with its coverage as alpha.
    EXPECT_EQ(MaxChannel(p, 3), 255);
}

TEST_F(Engine2DGlyphEffects, ColoursAndAlphaAreInTheTexels)
{
    const orvia::Image half = Picture(U'I', orvia::test::EffectsOf(0x0080FF, 128));
    EXPECT_EQ(MaxChannel(half, 3), 128);
    // The fully covered texels carry the face colour (red low byte: 0xFF, green 0x80, blue 0).
    for (size_t i = 0; i < half.pixels.size(); i += 4) {
        if (half.pixels[i + 3] == 128) {
            EXPECT_EQ(half.pixels[i], 0xFF);
            EXPECT_EQ(half.pixels[i + 1], 0x80);
            EXPECT_EQ(half.pixels[i + 2], 0x00);
        }
    }
    // Uncovered texels take the colour of the layer furthest back (no dark rim when filtered).
    const orvia::Image bordered = Picture(U'I', Edge(EFFPAR::kEdgeBorder, 2, 0x00FF00));
    EXPECT_EQ(bordered.pixels[0], 0x00);
    EXPECT_EQ(bordered.pixels[1], 0xFF);
    EXPECT_EQ(bordered.pixels[3], 0);
}

TEST_F(Engine2DGlyphEffects, StylesKeepDifferentLooksApartAndShareEqualOnes)
{
    ROVUFontCache& cache = window->DisplayData().FontCache();
    CCacheChar white, red, red2, bordered;
    Picture(U'A', EFFPAR(), &white);
    Picture(U'A', orvia::test::EffectsOf(0x0000FF), &red);
    EFFPAR sameLook = orvia::test::EffectsOf(0x0000FF);
    sameLook.NewGuid();   // another identity, the same look
    Picture(U'A', sameLook, &red2);
    Picture(U'A', Edge(EFFPAR::kEdgeBorder, 2, 0), &bordered);
    EXPECT_EQ(white.m_nStyle, 0);
    EXPECT_NE(red.m_nStyle, 0);
    EXPECT_EQ(red.m_nStyle, red2.m_nStyle);
    EXPECT_TRUE(red.SameKey(red2));
    EXPECT_FALSE(red.SameKey(white));
    EXPECT_FALSE(bordered.SameKey(red));
    EXPECT_EQ(cache.StyleCount(), 2u);

    // Drawing threads make the same key from display data.
    window->PublishDisplayData();
    const auto data = window->GetDisplayData();
    ASSERT_FALSE(data->m_glyphs.empty());
    const CCacheChar fromData = cache.KeyFor(data->m_glyphs[0], *data);
    EXPECT_TRUE(fromData.SameKey(bordered));
    CCacheChar looked = fromData;
    EXPECT_TRUE(cache.GetCacheChar(looked));
    EXPECT_EQ(looked.m_nTexX, bordered.m_nTexX);
    CDioTlsData::Glyph image = data->m_glyphs[0];
    image.kind = orvia::engine2d::kElementImage;
    EXPECT_FALSE(cache.KeyFor(image, *data).HasKey());
}

TEST_F(Engine2DGlyphEffects, DamagedEffectsAreBoundedAndHugePicturesRefused)
{
    EFFPAR wild = Edge(EFFPAR::kEdgeBorder, 1000000, 0xFF);
    wild.edgeBlur[0] = -5;
    wild.softness = 1 << 30;
    wild.aspect = 1e300;
    const CGlyphStyle style = CGlyphStyle::From(wild, 1e300);
    int32_t l = 0, t = 0, r = 0, b = 0;
    style.Reach(l, t, r, b);
    EXPECT_LE(std::max({l, t, r, b}), 3 * CGlyphStyle::kMaxReach + 1);
    EXPECT_LE(style.XScale(), 16.0);

    ROVUFontCache small(&orvia::test::LayoutCache(), 64);
    window->SetFontEffectData(FontOf("DejaVu Sans", 20), Edge(EFFPAR::kEdgeGlow, 60, 0xFF));
    window->DLObject().AddWideText(QStringLiteral("x"));
    auto* c = static_cast<CMyCharObj*>(window->DisplayData().ElementList().At(0));
    CCacheChar entry = CCacheChar::For(*c, window->DisplayData());
    entry.m_nStyle = small.StyleFor(window->DefaultEffects());
    EXPECT_FALSE(small.CacheChar(entry));
    EXPECT_EQ(small.EntryCount(), 0u);
}

TEST_F(Engine2DGlyphEffects, PagesAndStylesAreBounded)
{
    ROVUFontCache tiny(&orvia::test::LayoutCache(), 16);
    window->SetFontEffectData(FontOf("DejaVu Sans", 9), EFFPAR());
    QString text;
    for (char16_t c = u'!'; c < u'~'; ++c)
        text.append(QChar(c));
    window->DLObject().AddWideText(text);
    CMyDisplayData& data = window->DisplayData();
    for (int32_t i = 0; i < data.ElementList().GetCount(); ++i) {
        CCacheChar key = CCacheChar::For(*static_cast<CMyCharObj*>(data.ElementList().At(i)), data);
        EXPECT_TRUE(tiny.CacheChar(key)) << i;
        EXPECT_LE(tiny.PageCount(), ROVUFontCache::kMaxPages);
        // The entry just cached can be looked up and lies in a page that exists.
        CCacheChar looked = key;
        ASSERT_TRUE(tiny.GetCacheChar(looked));
        EXPECT_LT(looked.m_nTexture, tiny.PageCount());
    }
    for (uint32_t colour = 0; colour <= ROVUFontCache::kMaxStyles; ++colour)
        tiny.StyleFor(orvia::test::EffectsOf(colour));
    EXPECT_LE(tiny.StyleCount(), ROVUFontCache::kMaxStyles);
    EXPECT_EQ(tiny.EntryCount(), 0u);
}

} // namespace
