// The 2D image's own texture upload and its quad draw, as the calls that
// reach the rendering interface (recorded): sizes, downscaling and the size
// cap, driver errors, the stencil set-up of the mask options and the
// level-of-detail passes.

#include "ImageDrawTestSupport.h"

#include "objects2d/2DObjectPrimitive.h"
#include "support/gl/RecordingGL.h"

#include "gl/GLSelect.h"
#include "gl/TexFilter.h"
#include "platform/egl/GLHeaders.h"
#include "render/PixelBlock.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using orvia::test::Calls;
using orvia::test::Has;
using orvia::test::Matching;

// A driver with a maximum texture size that reports an error after a
// texture upload when asked to.
class DriverGL : public orvia::test::RecordingGL
{
public:
    using RecordingGL::GetIntegerv;
    void GetIntegerv(unsigned int pname, int* params) override
    {
        RecordingGL::GetIntegerv(pname, params);
        if (pname == GL_MAX_TEXTURE_SIZE && params)
            params[0] = maxTextureSize;
    }
    void TexImage2D(unsigned int target, int level, int internalFormat, int width, int height, int border,
                    unsigned int format, unsigned int type, const void* pixels) override
    {
        RecordingGL::TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
        if (uploadError)
            QueueError(uploadError);
    }
    void Build2DMipmaps(unsigned int target, int components, int width, int height, unsigned int format,
                        unsigned int type, const void* data) override
    {
        RecordingGL::Build2DMipmaps(target, components, width, height, format, type, data);
        if (uploadError)
            QueueError(uploadError);
    }
    int maxTextureSize = 0;
    unsigned uploadError = 0;
};

class ImageGL : public orvia::test::WindowGLTest<DriverGL>
{
protected:
    void SetUp() override
    {
        WindowGLTest::SetUp();
        C2DObjectPrimitive::ResetTextureSizeCapForTesting();
    }
    void TearDown() override
    {
        WindowGLTest::TearDown();
        C2DObjectPrimitive::ResetTextureSizeCapForTesting();
    }

    // An image holding its own block of width x height 4-byte pixels.
    static void GivePixels(C2DObjectPrimitive& image, int32_t width, int32_t height)
    {
        image.SetPixels(PixelBlock::Create(width, height, 4));
        image.m_nWidth = width;
        image.m_nHeight = height;
        image.m_nBytesPerPixel = 4;
        image.m_bNonPow2 = false;
        image.m_bRectTexture = false;
        image.SetEmbedded(true);
    }
};

TEST_F(ImageGL, UploadRoundsUpToThePowerOfTwoSize)
{
    m_gl.maxTextureSize = 2048;
    C2DObjectPrimitive image;
    GivePixels(image, 1000, 600);
    m_gl.ClearCalls();
    ASSERT_TRUE(image.UploadPixels(false));
    const Calls calls = m_gl.Calls();
    EXPECT_TRUE(Has(calls, "TexImage2D(0xDE1, 0, 4, 1024, 1024, 0, 0x1908, 0x1401, ptr)")) << ::testing::PrintToString(Matching(calls, "TexImage2D"));
    ASSERT_NE(image.m_pPixels, nullptr);
    EXPECT_EQ(image.m_pPixels->nTexWidth, 1024);
    EXPECT_EQ(image.m_pPixels->nTexHeight, 1024);
    EXPECT_DOUBLE_EQ(image.m_dTexU, 1000.0 / 1024.0);
    EXPECT_DOUBLE_EQ(image.m_dTexV, 600.0 / 1024.0);
    EXPECT_EQ(image.m_pSavedPixels, nullptr);
    EXPECT_NE(image.TextureNameInUse(), 0u);
}

TEST_F(ImageGL, LargeBlockIsDownscaledUnderTheCapAndACopyKept)
{
    m_gl.maxTextureSize = 2048;
    C2DObjectPrimitive image;
    GivePixels(image, 4096, 4096);
    m_gl.ClearCalls();
    ASSERT_TRUE(image.UploadPixels(false));
    EXPECT_TRUE(Has(m_gl.Calls(), "TexImage2D(0xDE1, 0, 4, 1024, 1024, 0, 0x1908, 0x1401, ptr)"));
    ASSERT_NE(image.m_pPixels, nullptr);
    EXPECT_EQ(image.m_pPixels->nTexWidth, 4096);
    ASSERT_NE(image.m_pSavedPixels, nullptr);
    EXPECT_EQ(image.m_pSavedPixels->nTexWidth, 1024);
    EXPECT_EQ(image.m_pSavedPixels->nTexHeight, 1024);
    EXPECT_EQ(C2DObjectPrimitive::GetTextureSizeCap(), 1024);

    // A second upload uses the copy.
    const PixelBlock* saved = image.m_pSavedPixels;
    ASSERT_TRUE(image.UploadPixels(false));
    EXPECT_EQ(image.m_pSavedPixels, saved);
}

TEST_F(ImageGL, DriverMaximumLowersTheCapAndZeroUsesIt)
{
    m_gl.maxTextureSize = 0;
    C2DObjectPrimitive image;
    GivePixels(image, 2048, 64);
    ASSERT_TRUE(image.UploadPixels(false));
    EXPECT_TRUE(Has(m_gl.Calls(), "TexImage2D(0xDE1, 0, 4, 1024, 32, 0, 0x1908, 0x1401, ptr)"));

    m_gl.maxTextureSize = 512;
    C2DObjectPrimitive second;
    GivePixels(second, 600, 8);
    ASSERT_TRUE(second.UploadPixels(false));
    EXPECT_EQ(C2DObjectPrimitive::GetTextureSizeCap(), 512);
}

TEST_F(ImageGL, SideBetweenTheMaximumAndTwiceTheCapIsHalved)
{
    // A factor of 1 would never shrink a 1500-pixel side under 1024.
    m_gl.maxTextureSize = 1024;
    C2DObjectPrimitive image;
    GivePixels(image, 1500, 10);
    image.m_nTexId = 0;
    m_gl.ClearCalls();
    ASSERT_TRUE(image.UploadPixels(true));
    EXPECT_TRUE(Has(m_gl.Calls(), "TexImage2D(0xDE1, 0, 4, 750, 5, 0, 0x1908, 0x1401, ptr)"))
        << ::testing::PrintToString(Matching(m_gl.Calls(), "TexImage2D"));
    ASSERT_NE(image.m_pSavedPixels, nullptr);
    EXPECT_EQ(image.m_pSavedPixels->nTexWidth, 750);
}

TEST_F(ImageGL, DriverErrorsAnswerFalse)
{
    m_gl.maxTextureSize = 2048;
    m_gl.uploadError = 0x505; // GL_OUT_OF_MEMORY
    {
        C2DObjectPrimitive image;
        GivePixels(image, 1000, 600);
        EXPECT_FALSE(image.UploadPixels(false));
        // The block is left as it was.
        EXPECT_EQ(image.m_pPixels->nTexWidth, 1000);
        EXPECT_DOUBLE_EQ(image.m_dTexU, 1.0);
    }
    {
        C2DObjectPrimitive image;
        GivePixels(image, 512, 256); // the texture size: mipmapped upload
        EXPECT_FALSE(image.UploadPixels(false));
        EXPECT_TRUE(Has(m_gl.Calls(), "Build2DMipmaps(0xDE1, 4, 512, 256, 0x1908, 0x1401, ptr)"));
    }
    m_gl.uploadError = 0;
    C2DObjectPrimitive image;
    GivePixels(image, 512, 256);
    EXPECT_TRUE(image.UploadPixels(false));
}

TEST_F(ImageGL, OtherPixelSizesAreRefused)
{
    C2DObjectPrimitive image;
    image.SetPixels(PixelBlock::Create(4, 4, 2));
    image.m_nBytesPerPixel = 2;
    EXPECT_FALSE(image.UploadPixels(false));
    C2DObjectPrimitive empty;
    EXPECT_FALSE(empty.UploadPixels(false));
}

// ---------------------------------------------------------------------------
// The quad

class ImageQuad : public ImageGL
{
protected:
    void SetUp() override
    {
        ImageGL::SetUp();
        m_image = new C2DObjectPrimitive();
        m_node = new CNode(m_image, &m_scene, true);
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
        m_image->m_nTexId = 7;
        m_image->m_pTexId = &m_image->m_nTexId;
        m_image->m_bNonPow2 = true;
        m_image->SetPixelAspect(1.0);
        m_image->m_dQuadWidth = 2.0;
        m_image->m_dQuadHeight = 1.0;
    }

    Calls Draw(CAnimationState* state = nullptr)
    {
        m_gl.ClearCalls();
        m_image->DrawQuad(nullptr, false, state);
        return m_gl.Calls();
    }

    // The stencil calls before the quad.
    static std::vector<std::string> StencilSetUp(const Calls& calls)
    {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.rfind("Begin", 0) == 0)
                break;
            if (call.rfind("Stencil", 0) == 0 || call == "Enable(0xB90)")
                out.push_back(call);
        }
        return out;
    }

    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    C2DObjectPrimitive* m_image = nullptr;
};

TEST_F(ImageQuad, StencilOfTheMaskOptions)
{
    m_scene.SetMaskingMode(1);
    struct Case
    {
        const char* name;
        bool mask;
        bool interlace;
        uint8_t group;
        bool inside;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"mask, interlace, group", true, true, 4, false,
         {"Enable(0xB90)", "StencilFunc(0x205, 255, 0xFF)", "StencilMask(0x4)", "StencilOp(0x1E00, 0x1E00, 0x1E01)"}},
        {"mask, interlace", true, true, 0, false,
         {"Enable(0xB90)", "StencilFunc(0x205, 1, 0x1)", "StencilMask(0x1)", "StencilOp(0x1E00, 0x1E00, 0x1E01)"}},
        {"mask, group", true, false, 4, false,
         {"Enable(0xB90)", "StencilFunc(0x202, 4, 0x1)", "StencilOp(0x1E01, 0x1E01, 0x1E01)"}},
        {"mask", true, false, 0, false,
         {"Enable(0xB90)", "StencilFunc(0x205, 1, 0x1)", "StencilOp(0x1E01, 0x1E01, 0x1E01)"}},
        {"masked inside, interlace", false, true, 4, true,
         {"StencilMask(0xFF)", "Enable(0xB90)", "StencilFunc(0x202, 4, 0xFF)", "StencilOp(0x1E00, 0x1E00, 0x1E00)"}},
        {"masked inside", false, false, 4, true,
         {"StencilMask(0xFF)", "Enable(0xB90)", "StencilFunc(0x202, 4, 0x4)", "StencilOp(0x1E00, 0x1E00, 0x1E00)"}},
        {"masked outside", false, false, 4, false,
         {"StencilMask(0xFF)", "Enable(0xB90)", "StencilFunc(0x205, 4, 0x4)", "StencilOp(0x1E00, 0x1E00, 0x1E00)"}},
        {"plain, interlace", false, true, 0, false,
         {"StencilMask(0xFF)", "Enable(0xB90)", "StencilFunc(0x205, 255, 0x1)", "StencilOp(0x1E00, 0x1E00, 0x1E00)"}},
        {"plain", false, false, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_image->SetMaskObject(c.mask);
        m_image->SetStencilInterlaced(c.interlace);
        m_image->SetMaskGroup(c.group);
        m_image->SetMaskInside(c.inside);
        const Calls calls = Draw();
        EXPECT_EQ(StencilSetUp(calls), c.calls);
        // The environment is set for masks and unmasked objects, except a
        // plain object under interlace.
        const bool env = Has(calls, "TexEnvi(0x2300, 0x2200, 8448)");
        EXPECT_EQ(env, (c.mask || c.group == 0) && !(c.interlace && !c.mask && c.group == 0));
    }

    // Another output mode sets no stencil.
    m_scene.SetMaskingMode(2);
    m_image->SetMaskObject(true);
    EXPECT_TRUE(StencilSetUp(Draw()).empty());
}

TEST_F(ImageQuad, MaskRestoresTheStencil)
{
    m_scene.SetMaskingMode(1);
    m_image->SetMaskObject(true);
    m_image->SetAlphaTrimObject(true);
    const Calls calls = Draw();
    EXPECT_TRUE(Has(calls, "AlphaFunc(0x204, 0.05)"));
    const auto end = std::find(calls.begin(), calls.end(), "End()");
    ASSERT_NE(end, calls.end());
    const Calls after(end, calls.end());
    EXPECT_TRUE(Has(after, "StencilMask(0xFF)"));
    EXPECT_TRUE(Has(after, "StencilFunc(0x205, 1, 0x1)"));
    EXPECT_TRUE(Has(after, "Disable(0xBC0)"));
}

TEST_F(ImageQuad, LevelOfDetailPasses)
{
    // No bias: one pass with the whole mip chain.
    Calls calls = Draw();
    EXPECT_EQ(Matching(calls, "Begin").size(), 1u);
    EXPECT_TRUE(Has(calls, "TexParameteri(0xDE1, 0x813D, 1000)"));
    EXPECT_TRUE(Has(calls, "TexEnvi(0x8500, 0x8501, 0)"));

    // A bias of 1.5 with a mipmap filter: two passes that blend levels 2 and 3.
    CAnimationState state;
    state.GetAttributeMap().SetValue(orvia::attr::LODBias, 150.0);
    state.GetAttributeMap().SetValue(orvia::attr::Transparency, 0.0);
    {
        // Pack the filter the way the primitive stores it.
        CTexFilter filter;
        filter.SetFilter(0x2703, 0);
        filter.SetMagFilter(0x2601, 0);
        m_image->CPrimitive::SetIntProperty(static_cast<int32_t>(filter.GetPacked()), false, 0);
    }
    calls = Draw(&state);
    EXPECT_EQ(Matching(calls, "Begin").size(), 2u);
    const std::vector<std::string> bias = Matching(calls, "TexEnvi(0x8500, 0x8501");
    ASSERT_GE(bias.size(), 2u);
    EXPECT_EQ(bias[0], "TexEnvi(0x8500, 0x8501, 2)");
    EXPECT_EQ(bias[1], "TexEnvi(0x8500, 0x8501, 1)");
    const std::vector<std::string> base = Matching(calls, "TexParameteri(0xDE1, 0x813C");
    ASSERT_GE(base.size(), 2u);
    EXPECT_EQ(base[0], "TexParameteri(0xDE1, 0x813C, 3)");
    EXPECT_EQ(base[1], "TexParameteri(0xDE1, 0x813C, 2)");
    // Pass alphas: f = 0.5, k = 2, a1 = (1 - 0.5 sqrt(2 (2 - 2))) / 1 = 1, a2 = f k a1 = 1.
    const std::vector<std::string> colours = Matching(calls, "Color4f");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], "Color4f(1, 1, 1, 1)");

    // Without a mipmap filter the bias draws one pass.
    m_image->CPrimitive::SetIntProperty(0, false, 0);
    calls = Draw(&state);
    EXPECT_EQ(Matching(calls, "Begin").size(), 1u);
}

TEST_F(ImageQuad, FlippedRowsPutTheFarTexelRowOnTop)
{
    // Rows stored bottom row first (flipped) show the far end of the texture
    // at the top edge, as the content draw does; top-down rows the near end.
    m_image->SetPixels(PixelBlock::Create(4, 2, 4));
    m_image->m_dTexU = 1.0;
    m_image->m_dTexV = 1.0;
    m_image->m_bFlipRows = false;
    Calls calls = Draw();
    std::vector<std::string> coords = Matching(calls, "TexCoord2f");
    ASSERT_EQ(coords.size(), 4u);
    EXPECT_EQ(coords[0], "TexCoord2f(0.125, 0.25)");
    EXPECT_EQ(coords[1], "TexCoord2f(0.125, 0.75)");
    m_image->m_bFlipRows = true;
    calls = Draw();
    coords = Matching(calls, "TexCoord2f");
    ASSERT_EQ(coords.size(), 4u);
    EXPECT_EQ(coords[0], "TexCoord2f(0.125, 0.75)");
    EXPECT_EQ(coords[2], "TexCoord2f(0.875, 0.25)");
    EXPECT_TRUE(Has(calls, "Vertex3f(-1, 0.5, 0)")) << ::testing::PrintToString(Matching(calls, "Vertex"));
}

TEST_F(ImageQuad, NothingWithoutPixelsOrTexture)
{
    m_image->m_nTexId = 0;
    m_image->m_pTexId = nullptr;
    EXPECT_TRUE(Draw().empty());
}

} // namespace
