// The 2D image's content draw (the framework's draw path) as the calls that
// reach the rendering interface: the half-texel texture matrix, the
// per-surface texture transform, the corners' texture rows, the outline of
// the same texture, the stencil of a mask object and the preview drawn into
// a dialog window.

#include "ImageDrawTestSupport.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/PreviewWindow.h"
#include "support/gl/RecordingGL.h"

#include "gl/GLSelect.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/GLHeaders.h"
#include "render/PixelBlock.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using orvia::test::Calls;
using orvia::test::Has;
using orvia::test::Matching;

// The calls between the texture matrix's push and the return to the modelview matrix.
Calls TextureMatrixCalls(const Calls& calls)
{
    const auto push = std::find(calls.begin(), calls.end(), "PushMatrix()");
    const auto back = std::find(push, calls.end(), "MatrixMode(0x1700)");
    return Calls(push, back);
}

// Answers the polygon mode a test sets (both faces); the other queries as recorded.
class PolygonModeGL : public orvia::test::RecordingGL
{
public:
    void GetIntegerv(unsigned int pname, int* params) override
    {
        RecordingGL::GetIntegerv(pname, params);
        if (pname == GL_POLYGON_MODE && params) {
            params[0] = polygonMode;
            params[1] = polygonMode;
        }
    }
    int polygonMode = GL_FILL;
};

class ImageContent : public orvia::test::ImageOnNode<PolygonModeGL>
{
protected:
    void SetUp() override
    {
        ImageOnNode::SetUp();
        // A 4 x 2 texture of own pixels, half of whose width the image covers.
        m_image->m_nWidth = 2;
        m_image->m_nHeight = 2;
        m_image->m_bNonPow2 = false;
        m_image->m_dTexU = 0.5;
        m_image->m_dTexV = 1.0;
    }

    Calls Draw(CAnimationState* state = nullptr)
    {
        m_gl.ClearCalls();
        EXPECT_TRUE(m_image->DrawContent(state, nullptr, 0));
        return m_gl.Calls();
    }
};

TEST_F(ImageContent, TextureMatrixInsetsByHalfATexel)
{
    // Half a texel of a 4 x 2 texture is (0.125, 0.25): coordinates 0 and 1
    // land on 0.125 and 0.5 - 0.125 across, 0.25 and 0.75 down.
    const Calls matrix = TextureMatrixCalls(Draw());
    const Calls expected = {"PushMatrix()", "LoadIdentity()", "Translatef(0.125, 0.25, 0)", "Scalef(0.25, 0.5, 1)"};
    EXPECT_EQ(matrix, expected);
}

TEST_F(ImageContent, TextureMatrixTakesThePerSurfaceTransform)
{
    CAnimationState state;
    auto& values = state.GetAttributeMap();
    values.SetValue(orvia::attr::Tex1XPos, 0.25);
    values.SetValue(2012, 0.25); // TexOffsetX of surface 0
    values.SetValue(2016, 0.5);  // TexCenterX
    values.SetValue(orvia::attr::TexRot, 30.0);
    values.SetValue(2014, 15.0); // TexRotate
    values.SetValue(orvia::attr::TexXScale, 2.0);
    values.SetValue(2011, 3.0); // TexScaleY
    values.SetValue(orvia::attr::Transparency, 0.0);
    const Calls matrix = TextureMatrixCalls(Draw(&state));
    const Calls expected = {"PushMatrix()",       "LoadIdentity()",        "Translatef(0.125, 0.25, 0)",
                            "Scalef(0.25, 0.5, 1)", "Translatef(0.5, 0, 0)", "Translatef(0.5, 0, 0)",
                            "Rotatef(45, 0, 0, 1)", "Scalef(2, 3, 1)",       "Translatef(-0.5, -0, 0)"};
    EXPECT_EQ(matrix, expected);
    // The texture matrix is popped at the end.
    const Calls calls = m_gl.Calls();
    EXPECT_EQ(Matching(calls, "PopMatrix").size(), 1u);
}

TEST_F(ImageContent, CornerZeroTakesTheLastRowWhenFlipped)
{
    m_image->m_bFlipRows = false;
    Calls coords = Matching(Draw(), "TexCoord2f");
    ASSERT_GE(coords.size(), 4u);
    EXPECT_EQ(Calls(coords.begin(), coords.begin() + 4),
              (Calls{"TexCoord2f(0, 0)", "TexCoord2f(0, 1)", "TexCoord2f(1, 1)", "TexCoord2f(1, 0)"}));
    m_image->m_bFlipRows = true;
    coords = Matching(Draw(), "TexCoord2f");
    ASSERT_GE(coords.size(), 4u);
    EXPECT_EQ(Calls(coords.begin(), coords.begin() + 4),
              (Calls{"TexCoord2f(0, 1)", "TexCoord2f(0, 0)", "TexCoord2f(1, 0)", "TexCoord2f(1, 1)"}));
    EXPECT_TRUE(Has(m_gl.Calls(), "Vertex3f(-1, 0.5, 0)"));
}

TEST_F(ImageContent, OutlineFollowsTheBorderWidth)
{
    struct Case
    {
        const char* name;
        double width;
        bool mask;
        bool outline;
    };
    const Case cases[] = {
        {"default width", -1.0, false, true},
        {"wide", 3.0, false, true},
        {"zero", 0.0, false, false},
        {"mask object", 1.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.width >= 0.0)
            m_image->SetNamedValue(QStringLiteral("Border Width"), orvia::Variant::FromR8(c.width));
        m_image->SetMaskObject(c.mask);
        const Calls calls = Draw();
        const std::vector<std::string> loops = Matching(calls, "Begin(0x2)");
        EXPECT_EQ(loops.size(), c.outline ? 1u : 0u);
        EXPECT_EQ(Has(calls, "Enable(0xB20)"), c.outline);
        if (c.outline) {
            const double width = c.width >= 0.0 ? c.width : 1.0;
            EXPECT_TRUE(Has(calls, "LineWidth(" + std::to_string(static_cast<int>(width)) + ")"));
            EXPECT_TRUE(Has(calls, "Disable(0xB20)"));
        }
        // The quad itself is drawn once in every case.
        EXPECT_EQ(Matching(calls, "Begin(0x7)").size(), 1u);
    }
}

TEST_F(ImageContent, QuadDrawnInLineModeIsItsOwnOutline)
{
    // In line mode the quad's pass already draws its edges: no second,
    // smoothed loop over them.
    m_gl.polygonMode = GL_LINE;
    Calls calls = Draw();
    EXPECT_TRUE(m_image->IsQuadDrawnAsOutline());
    EXPECT_EQ(Matching(calls, "Begin(0x7)").size(), 1u);
    EXPECT_TRUE(Matching(calls, "Begin(0x2)").empty());
    EXPECT_FALSE(Has(calls, "Enable(0xB20)"));
    // Filled again: the outline follows the quad once more.
    m_gl.polygonMode = GL_FILL;
    calls = Draw();
    EXPECT_FALSE(m_image->IsQuadDrawnAsOutline());
    EXPECT_EQ(Matching(calls, "Begin(0x2)").size(), 1u);
}

TEST_F(ImageContent, MaskObjectMarksTheStencilAroundTheQuad)
{
    m_scene.SetMaskingMode(1);
    m_image->SetMaskObject(true);
    const Calls calls = Draw();
    const auto quad = std::find(calls.begin(), calls.end(), "Begin(0x7)");
    ASSERT_NE(quad, calls.end());
    const Calls before(calls.begin(), quad);
    EXPECT_TRUE(Has(before, "Enable(0xB90)"));
    EXPECT_TRUE(Has(before, "StencilFunc(0x205, 1, 0x1)"));
    EXPECT_TRUE(Has(before, "StencilOp(0x1E01, 0x1E01, 0x1E01)"));
    EXPECT_TRUE(Has(before, "AlphaFunc(0x207, 0)"));
    const Calls after(quad, calls.end());
    EXPECT_TRUE(Has(after, "StencilMask(0xFF)"));
    EXPECT_TRUE(Has(after, "StencilOp(0x1E00, 0x1E00, 0x1E00)"));

    // Masking mode 4 and above leaves the stencil alone.
    m_scene.SetMaskingMode(4);
    EXPECT_FALSE(Has(Draw(), "Enable(0xB90)"));
}

TEST_F(ImageContent, NothingWithoutPixelsOrTexture)
{
    m_image->SetPixels(nullptr);
    m_image->m_nTexId = 0;
    m_image->m_pTexId = nullptr;
    EXPECT_TRUE(Draw().empty());
}

TEST_F(ImageContent, MaskStencilAroundTheFrameworksDraw)
{
    m_scene.SetMaskingMode(2);
    m_image->SetMaskObject(true);
    const std::string ref = std::to_string(m_image->GetStencilRef());
    char mask[16];
    std::snprintf(mask, sizeof mask, "0x%X", m_image->GetStencilMask());
    const std::string refMask = ref + ", " + mask + ")";
    struct Case
    {
        const char* name;
        bool soft, playable, interlace;
        uint8_t group;
        int pass;
        Calls calls;
    };
    const Case cases[] = {
        {"playable", false, true, false, 0, 0,
         {"StencilFunc(0x204, " + refMask, "StencilOp(0x1E00, 0x1E00, 0x1E01)"}},
        {"grouped, first pass", false, false, false, 2, 0,
         {"StencilFunc(0x204, " + refMask, "StencilOp(0x1E00, 0x1E00, 0x1E01)", "ColorMask(0, 0, 0, 0)"}},
        {"grouped, later pass, interlace", false, false, true, 2, 1,
         {"StencilFunc(0x206, " + refMask, "StencilOp(0x1E00, 0x1E00, 0x1E00)"}},
        {"grouped, later pass", false, false, false, 2, 1, {"Disable(0xB90)"}},
        {"not grouped", false, false, false, 0, 0, {"Disable(0xB90)", "BlendFuncSeparate(0x302, 0x0, 0x1, 0x0)"}},
        {"soft, first pass", true, true, false, 0, 0,
         {"StencilFunc(0x204, " + refMask, "StencilOp(0x1E00, 0x1E00, 0x1E01)", "ColorMask(0, 0, 0, 0)"}},
        {"soft, second pass", true, true, false, 0, 1,
         {"StencilFunc(0x202, " + refMask, "StencilOp(0x1E00, 0x1E00, 0x1E00)", "BlendFunc(0x0, 0x302)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_image->SetSoftMask(c.soft);
        m_image->SetPlayable(c.playable);
        m_image->SetStencilInterlaced(c.interlace);
        m_image->SetMaskGroup(c.group);
        m_image->ResetMaskPass();
        for (int i = 0; i < c.pass; ++i)
            m_image->NextMaskPass();
        m_gl.ClearCalls();
        EXPECT_TRUE(m_image->SetupMaskStencil(true));
        Calls calls = m_gl.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "PushAttrib(0x4500)");
        EXPECT_EQ(Calls(calls.begin() + 1, calls.end()), c.calls);
        // The end of a two-pass mask moves on to its other pass.
        m_gl.ClearCalls();
        EXPECT_TRUE(m_image->SetupMaskStencil(false));
        EXPECT_EQ(m_gl.Calls(), Calls{"PopAttrib()"});
        const bool twoPass = c.soft || (c.group != 0 && !c.playable);
        EXPECT_EQ(m_image->GetMaskPass(), twoPass ? (c.pass == 0 ? 1 : 0) : c.pass);
    }

    // With alpha trim the alpha test follows; masking mode 1 sets nothing here.
    m_image->SetAlphaTrimObject(true);
    m_gl.ClearCalls();
    m_image->SetupMaskStencil(true);
    EXPECT_TRUE(Has(m_gl.Calls(), "AlphaFunc(0x204, 0.05)"));
    m_image->SetupMaskStencil(false);
    m_scene.SetMaskingMode(1);
    m_gl.ClearCalls();
    EXPECT_FALSE(m_image->SetupMaskStencil(true));
    EXPECT_TRUE(m_gl.Calls().empty());
}

// ---------------------------------------------------------------------------
// Drawn as a background

// Answers a texture size of 64 x 32 for the bound texture.
class SizedGL : public orvia::test::RecordingGL
{
public:
    void GetTexLevelParameteriv(unsigned int target, int level, unsigned int pname, int* params) override
    {
        RecordingGL::GetTexLevelParameteriv(target, level, pname, params);
        if (params)
            *params = pname == 0x1000 ? 64 : 32;
    }
};

class ImageBackground : public orvia::test::WindowGLTest<SizedGL>
{
protected:
    void SetUp() override
    {
        WindowGLTest::SetUp();
        m_gl.GenTextures(1, &m_image.m_nTexId);
        m_image.m_pTexId = &m_image.m_nTexId;
        // A 360 x 243 picture in a 512 x 256 texture.
        m_image.m_nWidth = 360;
        m_image.m_nHeight = 243;
        m_image.m_dTexU = 360.0 / 512.0;
        m_image.m_dTexV = 243.0 / 256.0;
        m_image.m_bNonPow2 = false;
        m_image.m_bRectTexture = false;
        m_image.SetPixelAspect(1.0);
    }
    Calls Vertices()
    {
        m_gl.ClearCalls();
        m_image.RenderAsBackground(0.0f, 0.0f, 720.0f, 486.0f, 720, 486);
        return Matching(m_gl.Calls(), "Vertex3f");
    }

    C2DObjectPrimitive m_image;
};

TEST_F(ImageBackground, FitModesPlaceTheQuad)
{
    struct Case
    {
        const char* name;
        int32_t fit;
        double scaleX;
        double aspect;
        Calls vertices;
    };
    const Calls fill = {"Vertex3f(0, 0, 0)", "Vertex3f(0, 486, 0)", "Vertex3f(720, 486, 0)", "Vertex3f(720, 0, 0)"};
    const Case cases[] = {
        {"own size, centred", 1, 1.0, 1.0,
         {"Vertex3f(180, 121.5, 0)", "Vertex3f(180, 364.5, 0)", "Vertex3f(540, 364.5, 0)", "Vertex3f(540, 121.5, 0)"}},
        {"scaled from the origin", 3, 2.0, 0.9,
         {"Vertex3f(0, 0, 0)", "Vertex3f(0, 486, 0)", "Vertex3f(1296, 486, 0)", "Vertex3f(1296, 0, 0)"}},
        {"not set", -1, 2.0, 0.9, fill},
        {"fill 0", 0, 2.0, 0.9, fill},
        {"fill 2", 2, 2.0, 0.9, fill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_image.SetFitMode(c.fit);
        m_image.m_dScaleX = c.scaleX;
        m_image.SetPixelAspect(c.aspect);
        EXPECT_EQ(Vertices(), c.vertices);
    }
}

TEST_F(ImageBackground, TexelInsetAndRowOrder)
{
    m_image.SetFitMode(0);
    m_image.m_bFlipRows = false;
    m_gl.ClearCalls();
    m_image.RenderAsBackground(0.0f, 0.0f, 10.0f, 10.0f, 10, 10);
    Calls coords = Matching(m_gl.Calls(), "TexCoord2f");
    ASSERT_EQ(coords.size(), 4u);
    // One texel of 512 x 256 in from every side.
    EXPECT_EQ(coords[0], "TexCoord2f(0.00195312, 0.00390625)");
    // Texture unit 0 takes the picture.
    const Calls units = Matching(m_gl.Calls(), "ActiveTexture");
    EXPECT_EQ(units, Calls{"ActiveTexture(0x84C0)"});

    // A rectangle texture is addressed in texels, without the inset.
    m_image.m_bRectTexture = true;
    m_image.m_bFlipRows = true;
    m_gl.ClearCalls();
    m_image.RenderAsBackground(0.0f, 0.0f, 10.0f, 10.0f, 10, 10);
    coords = Matching(m_gl.Calls(), "TexCoord2f");
    ASSERT_EQ(coords.size(), 4u);
    // Flipped rows: the first vertex takes the top row.
    EXPECT_EQ(coords, (Calls{"TexCoord2f(0, 32)", "TexCoord2f(0, 0)", "TexCoord2f(64, 0)", "TexCoord2f(64, 32)"}));
}

TEST_F(ImageBackground, MaskObjectMarksTheStencil)
{
    CSceneGraph scene(false);
    auto* image = new C2DObjectPrimitive();
    auto* node = new CNode(image, &scene, true);
    ASSERT_EQ(scene.AddLink(node, nullptr, 1, true), 1);
    scene.SetMaskingMode(1);
    m_gl.GenTextures(1, &image->m_nTexId);
    image->m_pTexId = &image->m_nTexId;
    image->SetMaskObject(true);
    m_gl.ClearCalls();
    image->RenderAsBackground(0.0f, 0.0f, 10.0f, 10.0f, 10, 10);
    const Calls calls = m_gl.Calls();
    EXPECT_TRUE(Has(calls, "StencilFunc(0x207, 1, 0x1)"));
    EXPECT_TRUE(Has(calls, "StencilOp(0x1E01, 0x1E01, 0x1E01)"));
}

TEST_F(ImageBackground, NothingForAHiddenImageOrAMissingTexture)
{
    m_image.SetShown(false);
    EXPECT_TRUE(Vertices().empty());
    m_image.SetShown(true);
    m_image.m_nTexId = 99; // never made
    EXPECT_TRUE(Vertices().empty());
}

// ---------------------------------------------------------------------------
// Preview

class PreviewWindow : public orvia::IPreviewWindow
{
public:
    explicit PreviewWindow(CGL* gl) : m_gl(gl) {}
    int32_t GetClientWidth() const override { return width; }
    int32_t GetClientHeight() const override { return height; }
    uint32_t GetFaceColour() const override { return 0x00F0F0F0; }
    CGL* BeginGL() override
    {
        ++begun;
        return m_gl;
    }
    void EndGL() override { ++ended; }

    int32_t width = 8;
    int32_t height = 4;
    int begun = 0;
    int ended = 0;

private:
    CGL* m_gl;
};

TEST_F(ImageContent, PreviewDrawsThePixelsAtTheClientSize)
{
    PreviewWindow window(&m_gl);
    m_gl.ClearCalls();
    m_image->DrawPreview(&window, false);
    Calls calls = m_gl.Calls();
    EXPECT_EQ(window.begun, 1);
    EXPECT_EQ(window.ended, 1);
    EXPECT_TRUE(Has(calls, "Viewport(0, 0, 8, 4)"));
    EXPECT_TRUE(Has(calls, "Ortho(0, 7, 0, 3, -1, 1)"));
    EXPECT_TRUE(Has(calls, "BlendFunc(0x302, 0x303)"));
    EXPECT_TRUE(Has(calls, "DrawPixels(8, 4, 0x1908, 0x1401, ptr)")) << ::testing::PrintToString(calls);

    // A larger window gets a preview of its own size, never the old one.
    window.width = 64;
    window.height = 32;
    m_gl.ClearCalls();
    m_image->DrawPreview(&window, true);
    EXPECT_TRUE(Has(m_gl.Calls(), "DrawPixels(64, 32, 0x1908, 0x1401, ptr)"));

    // Nothing without pixels or a window.
    m_image->DrawPreview(nullptr, false);
    m_image->SetPixels(nullptr);
    m_gl.ClearCalls();
    m_image->DrawPreview(&window, false);
    EXPECT_TRUE(m_gl.Calls().empty());
    EXPECT_EQ(window.begun, 2);
}

} // namespace
