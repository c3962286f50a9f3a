// The text window's transform (scale tracking at 4 decimals, centre, camera
// rotation), its glyph render state and the quads of cached glyphs.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/window/TextStencil.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace attr = orvia::attr;
using orvia::test::CountPrefix;
using orvia::test::RecordingGL;
using Calls = std::vector<std::string>;

class WindowGL : public orvia::test::RecordingGLWindowTest
{
protected:
    Calls Transform(CWindow2D& window, CAnimationState& state)
    {
        gl.ClearCalls();
        window.Transform(&state, 0, 0, true, true, true, true);
        return gl.Calls();
    }
};

struct ScaleCase
{
    const char* label;
    double scale;
    bool applyNodeScale;
    bool scaleUnchanged;
    bool objectTexture;
    bool scaled;   // glScalef issued
};

TEST_F(WindowGL, ScaleIsComparedAtFourDecimals)
{
    const ScaleCase cases[] = {
        {"1.00004 counts as 1", 1.00004, false, false, false, false},
        {"1.00005 rounds away", 1.00005, false, false, false, true},
        {"scale 2", 2.0, false, false, false, true},
        {"layout carries the scale", 2.0, true, false, false, false},
        {"laid out at the scale", 2.0, false, true, false, true},   // first change clears the mark
        {"object texture", 2.0, false, true, true, true},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.label);
        CWindow2D window;
        window.SetApplyNodeScale(c.applyNodeScale);
        window.SetScaleUnchanged(c.scaleUnchanged);
        window.SetObjectTexture(c.objectTexture);
        CAnimationState state;
        for (int32_t id : {attr::XScale, attr::YScale, attr::ZScale})
            state.SetAttribute(id, c.scale);
        const Calls calls = Transform(window, state);
        EXPECT_EQ(CountPrefix(calls, "Scalef("), c.scaled ? 1 : 0);
        EXPECT_EQ(window.IsRotated(), c.scaled);
        EXPECT_EQ(CountPrefix(calls, "Translatef("), 0);   // position and centre 0: no translation
    }
}

TEST_F(WindowGL, ScaleAppliesUntilTheLayoutCarriesIt)
{
    CWindow2D window;
    window.SetApplyNodeScale(false);
    CAnimationState state;
    state.SetAttribute(attr::XScale, 1.5);
    EXPECT_EQ(CountPrefix(Transform(window, state), "Scalef("), 1);
    EXPECT_FALSE(window.IsScaleUnchanged());
    EXPECT_DOUBLE_EQ(window.GetLastScale()[0], 1.5);
    window.SetScaleUnchanged(true);   // the layout re-laid the text at 1.5
    EXPECT_EQ(CountPrefix(Transform(window, state), "Scalef("), 0);
    EXPECT_FALSE(window.IsRotated());
    state.SetAttribute(attr::XScale, 1.6);   // a new scale is detected once
    EXPECT_EQ(CountPrefix(Transform(window, state), "Scalef("), 1);
    EXPECT_FALSE(window.IsScaleUnchanged());
}

TEST_F(WindowGL, TranslatesToPositionAndCentreAndRotatesOnlyUnderTheCamera)
{
    CWindow2D window;
    window.SetApplyNodeScale(false);
    window.SetCentreRelative(false);
    CAnimationState state;
    state.SetAttribute(attr::XPosition, 10.0);
    state.SetAttribute(attr::YPosition, 20.0);
    state.SetAttribute(attr::XCenter, 15.0);
    state.SetAttribute(attr::YCenter, 20.0);
    state.SetAttribute(attr::ZRotation, 30.0);
    Calls calls = Transform(window, state);
    const Calls expected = {"Translatef(10, 20, 0)", "Translatef(5, 0, 0)", "Translatef(-5, -0, -0)"};
    Calls translations;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(translations),
                 [](const std::string& c) { return c.rfind("Translatef(", 0) == 0; });
    EXPECT_EQ(translations, expected);
    EXPECT_EQ(CountPrefix(calls, "Rotatef("), 0);   // flat text is never rotated
    EXPECT_FALSE(window.IsRotated());

    window.SetUseSceneCamera(true);
    calls = Transform(window, state);
    EXPECT_EQ(CountPrefix(calls, "Rotatef("), 1);
    EXPECT_TRUE(window.IsRotated());
}

TEST_F(WindowGL, RenderStateBitsAndOpacity)
{
    CWindow2D window;
    CAnimationState state;
    state.SetAttribute(attr::Transparency, 25.0);
    state.SetAttribute(attr::Shine, 7.0);
    gl.ClearCalls();
    window.SetGLRenderState(1 | 4, &state);
    Calls calls = gl.Calls();
    EXPECT_TRUE(gl.IsEnabled(0x0B50));   // GL_LIGHTING
    EXPECT_TRUE(gl.IsEnabled(0x0DE1));   // GL_TEXTURE_2D
    EXPECT_FLOAT_EQ(window.GetOpacity(), 0.75f);
    EXPECT_EQ(CountPrefix(calls, "Color4f(1, 1, 1, 0.75)"), 1);
    EXPECT_EQ(CountPrefix(calls, "Materialf(0x408, 0x1601, 7)"), 1);   // front and back shininess
    EXPECT_EQ(CountPrefix(calls, "ShadeModel(0x1D01)"), 1);

    window.SetOpacityFromTransparency(false);
    window.SetGLRenderState(4, &state);
    EXPECT_FLOAT_EQ(window.GetOpacity(), 1.0f);

    window.SetGLRenderState(2, nullptr);
    EXPECT_FALSE(gl.IsEnabled(0x0B50));
    EXPECT_FALSE(gl.IsEnabled(0x0DE1));
}

class GlyphQuads : public WindowGL
{
protected:
    void SetUp() override
    {
        WindowGL::SetUp();
        window.LegacyWindow().DLObject().AddWideText(QStringLiteral("Ag"));
        data().Layout();
    }
    CMyDisplayData& data() { return window.LegacyWindow().DisplayData(); }
    CMyCharObj* Char(int32_t index) { return static_cast<CMyCharObj*>(data().ElementList().At(index)); }

    CWindow2D window;
};

TEST_F(GlyphQuads, QuadsAreInsetByHalfATexel)
{
    CMyCharObj* a = Char(0);
    ASSERT_NE(a, nullptr);
    float quad[8];
    EXPECT_FALSE(CWindow2D::GetCachedCharQuad(nullptr, a, data(), quad, &gl));   // not cached yet
    ASSERT_TRUE(window.CacheChar(a));
    CCacheChar glyph;
    ASSERT_TRUE(CWindow2D::GetCachedCharQuad(&glyph, a, data(), quad, &gl));
    const orvia::engine2d::Point32 size = data().FontCache().TexSize(glyph.m_nTexture);
    ASSERT_GT(size.x, 0);
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    EXPECT_FLOAT_EQ(quad[4], (glyph.m_nTexX + 0.5f) / w);
    EXPECT_FLOAT_EQ(quad[5], (glyph.m_nTexY + 0.5f) / h);
    EXPECT_FLOAT_EQ(quad[6], (glyph.m_nTexX + glyph.m_nWidth - 0.5f) / w);
    EXPECT_FLOAT_EQ(quad[7], (glyph.m_nTexY + glyph.m_nHeight - 0.5f) / h);
    // The quad is the glyph's size, placed from the pen and the baseline.
    EXPECT_FLOAT_EQ(quad[2] - quad[0], static_cast<float>(glyph.m_nWidth));
    EXPECT_FLOAT_EQ(quad[3] - quad[1], static_cast<float>(glyph.m_nHeight));
    EXPECT_FLOAT_EQ(quad[0], static_cast<float>(a->GetX() + glyph.m_nLeft));
    EXPECT_FLOAT_EQ(quad[1], static_cast<float>(a->GetY() + a->GetMetrics().ascent - glyph.m_nTop));
    EXPECT_FALSE(CWindow2D::GetCachedCharQuad(nullptr, nullptr, data(), quad, &gl));
    EXPECT_FALSE(CWindow2D::GetCachedCharQuad(nullptr, a, data(), nullptr, &gl));
}

TEST_F(GlyphQuads, LookupOfACharacterWithoutGlyphLeavesTheRecord)
{
    window.LegacyWindow().DLObject().AddWideText(QStringLiteral(" "));
    data().Layout();
    CMyCharObj* space = Char(2);
    ASSERT_NE(space, nullptr);
    space->GetCharPars(&data());
    ASSERT_EQ(space->FontCacheID(), -1);
    CCacheChar record;
    record.m_nTexX = 77;
    EXPECT_FALSE(CWindow2D::LookupCachedChar(&record, space, data(), &gl));
    EXPECT_EQ(record.m_nTexX, 77);
    EXPECT_FALSE(window.CacheChar(space));
    EXPECT_EQ(data().FontCache().EntryCount(), 0u);
}

TEST_F(GlyphQuads, TexEnvSwitchesOnlyOnChangeAndEndsTheBatch)
{
    gl.ClearCalls();
    window.SetGlyphTexEnv(false, &gl);   // already modulate
    EXPECT_TRUE(gl.Calls().empty());
    window.SetGlyphTexEnv(true, &gl);
    const Calls replace = {"TexEnvi(0x2300, 0x2200, 7681)", "Disable(0xBE2)"};
    EXPECT_EQ(gl.Calls(), replace);
    gl.ClearCalls();
    window.EndGlyphBatch(&gl);   // no batch open: nothing
    EXPECT_TRUE(gl.Calls().empty());
}

TEST(TextStencilMatrix, MaskValueInsideAndInterlace)
{
    struct Case
    {
        const char* label;
        uint8_t g;
        bool inside;
        bool interlaced;
        Calls begin;
        Calls end;
    };
    const std::string head[] = {"StencilMask(0xFF)", "Enable(0xB90)"};
    const std::string keep = "StencilOp(0x1E00, 0x1E00, 0x1E00)";
    const std::string interlace = "StencilFunc(0x205, 255, 0x1)";
    const Case cases[] = {
        {"inside, interlaced", 5, true, true, {"StencilFunc(0x202, 5, 0xFF)"}, {interlace, keep}},
        {"inside", 5, true, false, {"StencilFunc(0x202, 5, 0x5)"}, {"Disable(0xB90)"}},
        {"outside", 6, false, false, {"StencilFunc(0x205, 6, 0x6)"}, {"Disable(0xB90)"}},
        {"outside, interlaced", 6, false, true, {"StencilFunc(0x205, 6, 0x6)"}, {interlace, keep}},
        {"no mask, interlaced", 0, true, true, {interlace}, {interlace, keep}},
        {"no mask", 0, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingGL gl;
        TextStencil::Begin(gl, c.g, c.inside, c.interlaced);
        Calls expected(std::begin(head), std::end(head));
        expected.insert(expected.end(), c.begin.begin(), c.begin.end());
        expected.push_back(keep);
        EXPECT_EQ(gl.Calls(), expected);
        gl.ClearCalls();
        TextStencil::End(gl, c.g, c.interlaced);
        EXPECT_EQ(gl.Calls(), c.end);
    }
}

} // namespace
