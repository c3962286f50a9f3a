// The placeholder picture's texture: made by its first user, deleted by its
// last, made again from the kept image, complete with its single level, and
// drawn on a real context.

#include "../GLContextTestSupport.h"

#include "gl/GLSelect.h"
#include "gl/glsl/DefaultTexture.h"
#include "gl/glsl/ImageResource.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/ScopedContext.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using orvia::test::Hex;
using orvia::test::RecordingGL;

TEST(ImageResourceTest, ThePlaceholderIsALightGreyPictureWithDarkText)
{
    const std::unique_ptr<orvia::ImageRecord> image =
        orvia::LoadImageResource(CDefaultTexture::kPlaceholderResourceId);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 1472);
    EXPECT_EQ(image->height, 828);
    EXPECT_EQ(image->bytesPerPixel, 4);
    const uint8_t* corner = image->pixels.get();
    EXPECT_EQ(corner[0], corner[1]);
    EXPECT_EQ(corner[1], corner[2]);
    EXPECT_GT(corner[0], 180);
    EXPECT_EQ(corner[3], 255);
    size_t dark = 0;
    for (size_t i = 0; i < size_t{1472} * 828; ++i)
        dark += image->pixels[i * 4] < 100 ? 1 : 0;
    EXPECT_GT(dark, 10000u); // the caption
    EXPECT_EQ(orvia::LoadImageResource(1), nullptr);
}

// A recording GL for every context type, with an off-screen context current
// so that the texture's deletion is not deferred.
class DefaultTextureCallsTest : public orvia::test::TargetContextTest
{
protected:
    DefaultTextureCallsTest() : TargetContextTest(16, 16, "default texture calls") {}
    void SetUp() override
    {
        TargetContextTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_context->MakeCurrent());
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        orvia::SetCurrentContextType(ContextTypeWin);
    }
    void TearDown() override
    {
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        if (m_context)
            m_context->DoneCurrent();
        TargetContextTest::TearDown();
    }

    RecordingGL m_gl;
};

TEST_F(DefaultTextureCallsTest, MadeOnceDeletedByTheLastUserAndMadeAgain)
{
    CDefaultTexture texture(CDefaultTexture::kPlaceholderResourceId);
    texture.Release(); // at 0: nothing
    EXPECT_TRUE(m_gl.Calls().empty());
    EXPECT_EQ(texture.GetUseCount(), 0);

    texture.Acquire();
    const std::vector<std::string> expected = {
        "GenTextures(1)",
        "BindTexture(" + Hex(GL_TEXTURE_2D) + ", 0x1)",
        "TexImage2D(" + Hex(GL_TEXTURE_2D) + ", 0, 4, 1472, 828, 0, " + Hex(GL_BGRA) + ", "
            + Hex(GL_UNSIGNED_BYTE) + ", ptr)",
        "TexParameteri(" + Hex(GL_TEXTURE_2D) + ", " + Hex(GL_TEXTURE_BASE_LEVEL) + ", 0)",
        "TexParameteri(" + Hex(GL_TEXTURE_2D) + ", " + Hex(GL_TEXTURE_MAX_LEVEL) + ", 0)",
        "TexParameteri(" + Hex(GL_TEXTURE_2D) + ", " + Hex(GL_TEXTURE_MIN_FILTER) + ", "
            + std::to_string(GL_LINEAR_MIPMAP_LINEAR) + ")",
        "TexParameteri(" + Hex(GL_TEXTURE_2D) + ", " + Hex(GL_TEXTURE_MAG_FILTER) + ", " + std::to_string(GL_LINEAR)
            + ")",
        "TexParameteri(" + Hex(GL_TEXTURE_2D) + ", " + Hex(GL_TEXTURE_WRAP_S) + ", " + std::to_string(GL_CLAMP) + ")",
        "TexParameteri(" + Hex(GL_TEXTURE_2D) + ", " + Hex(GL_TEXTURE_WRAP_T) + ", " + std::to_string(GL_CLAMP) + ")",
        "BindTexture(" + Hex(GL_TEXTURE_2D) + ", 0x0)",
    };
    EXPECT_EQ(m_gl.Calls(), expected);
    EXPECT_EQ(texture.GetTexture(), 1u);
    const orvia::ImageRecord* image = texture.GetImage();

    // A second user adds nothing; the first to go deletes nothing.
    m_gl.ClearCalls();
    texture.Acquire();
    texture.Release();
    EXPECT_TRUE(m_gl.Calls().empty());
    texture.Release();
    EXPECT_EQ(m_gl.Calls(), std::vector<std::string>{"DeleteTextures(1, ptr)"});
    EXPECT_EQ(texture.GetTexture(), 0u);

    // Made again from the image already decoded.
    m_gl.ClearCalls();
    texture.Acquire();
    EXPECT_EQ(texture.GetImage(), image);
    EXPECT_EQ(texture.GetTexture(), 2u);
    EXPECT_EQ(m_gl.Calls().size(), expected.size());
}

TEST_F(DefaultTextureCallsTest, AMissingImageCountsTheUserAndMakesNoTexture)
{
    CDefaultTexture texture(1);
    texture.Acquire();
    EXPECT_EQ(texture.GetUseCount(), 1);
    EXPECT_EQ(texture.GetTexture(), 0u);
    EXPECT_TRUE(m_gl.Calls().empty());
    texture.Release();
    EXPECT_TRUE(m_gl.Calls().empty());
}

class DefaultTextureDrawTest : public orvia::test::RenderContextTest
{
};

// Draws the texture over a 32 x 32 pbuffer and reads the centre pixel.
uint32_t DrawnCentre(GLuint texture)
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, 32, 32);
    gl->ClearColor(0, 0, 0, 1);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->BindTexture(GL_TEXTURE_2D, texture);
    gl->Color4f(1, 1, 1, 1);
    gl->Begin(GL_QUADS);
    gl->TexCoord2f(0, 0);
    gl->Vertex3f(-1, -1, 0);
    gl->TexCoord2f(0.1f, 0);
    gl->Vertex3f(1, -1, 0);
    gl->TexCoord2f(0.1f, 0.1f);
    gl->Vertex3f(1, 1, 0);
    gl->TexCoord2f(0, 0.1f);
    gl->Vertex3f(-1, 1, 0);
    gl->End();
    gl->Disable(GL_TEXTURE_2D, nullptr);
    gl->Finish();
    orvia::Image image;
    std::string error;
    if (!orvia::FrameReadback::ReadSurface(&image, &error))
        return 0;
    return image.PixelRGBA(16, 16);
}

TEST_F(DefaultTextureDrawTest, DrawsThePlaceholderAndIsRemadeInTheNextContext)
{
    CDefaultTexture texture(CDefaultTexture::kPlaceholderResourceId);
    {
        auto first = orvia::EglContext::Create(32, 32);
        ASSERT_NE(first, nullptr);
        orvia::ScopedContext scope(first.get());
        texture.Acquire();
        ASSERT_NE(texture.GetTexture(), 0u);
        // Complete with its one level: it draws light grey, not black.
        EXPECT_EQ(DrawnCentre(texture.GetTexture()), 0xCCCCCCFFu);
        texture.Release();
    }
    // The first context is gone; the next user's context gets a new texture.
    auto second = orvia::EglContext::Create(32, 32);
    ASSERT_NE(second, nullptr);
    orvia::ScopedContext scope(second.get());
    texture.Acquire();
    ASSERT_NE(texture.GetTexture(), 0u);
    EXPECT_EQ(glIsTexture(texture.GetTexture()), GL_TRUE);
    EXPECT_EQ(DrawnCentre(texture.GetTexture()), 0xCCCCCCFFu);
    // The last user goes on a thread without a context: the deletion waits
    // for the next holder of one.
    const size_t before = orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending();
    std::thread([&texture] { texture.Release(); }).join();
    EXPECT_EQ(texture.GetTexture(), 0u);
    EXPECT_EQ(orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending(), before + 1);
}

} // namespace
