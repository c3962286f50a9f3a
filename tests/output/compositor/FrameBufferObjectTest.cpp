// Frame-buffer objects made from creation flags on llvmpipe: which
// attachments each flag word gives, the multisampled object resolved into its
// " Blit" companion, the per-thread binding stack (no GL call when the object
// on top is bound again), and the read-back.

#include "../EglTestSupport.h"

#include "gl/GlewContext.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/compositor/UnpremultiplyProgram.h"
#include "platform/egl/GLProc.h"
#include "platform/egl/Image.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using orvia::CFrameBufferObject;

class FrameBufferObjectTest : public orvia::test::EglFixture
{
protected:
    static GLint Bound(GLenum binding = GL_FRAMEBUFFER_BINDING)
    {
        GLint name = -1;
        glGetIntegerv(binding, &name);
        return name;
    }
};

TEST_F(FrameBufferObjectTest, FlagsChooseTheAttachments)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    struct Case
    {
        uint32_t flags;
        int32_t colour;       // kind at GL_COLOR_ATTACHMENT0
        int32_t depth;        // kind at GL_DEPTH_ATTACHMENT (0: none)
        GLenum depthFormat;
        GLenum stencilFormat;
    };
    const Case cases[] = {
        {0x0, CFrameBufferObject::kColourBuffer, 0, 0, 0},
        {0x200, CFrameBufferObject::kColourTextureKind, 0, 0, 0},
        {0x202, CFrameBufferObject::kColourTextureKind, CFrameBufferObject::kDepthBuffer, GL_DEPTH_COMPONENT24, 0},
        {0x222, CFrameBufferObject::kColourTextureKind, CFrameBufferObject::kDepthStencilBuffer,
         GL_DEPTH_COMPONENT24, GL_STENCIL_INDEX8},
        {0x600, CFrameBufferObject::kColourTextureKind, CFrameBufferObject::kDepthTextureKind, GL_DEPTH_COMPONENT32,
         0},
    };
    for (const Case& c : cases) {
        CFrameBufferObject fbo;
        ASSERT_TRUE(fbo.Create(48, 32, c.flags)) << std::hex << c.flags;
        EXPECT_EQ(fbo.Width(), 32);
        EXPECT_EQ(fbo.Height(), 48);
        ASSERT_NE(fbo.GetAttachment(GL_COLOR_ATTACHMENT0), nullptr);
        EXPECT_EQ(fbo.GetAttachment(GL_COLOR_ATTACHMENT0)->kind, c.colour) << std::hex << c.flags;
        const auto* depth = fbo.GetAttachment(GL_DEPTH_ATTACHMENT);
        EXPECT_EQ(depth ? depth->kind : 0, c.depth) << std::hex << c.flags;
        EXPECT_EQ(fbo.GetDepthFormat(), c.depthFormat) << std::hex << c.flags;
        EXPECT_EQ(fbo.GetStencilFormat(), c.stencilFormat) << std::hex << c.flags;
        EXPECT_TRUE(fbo.HasFlags(c.flags));
    }
    // Depth and stencil together: one packed buffer at both points.
    CFrameBufferObject packed;
    ASSERT_TRUE(packed.Create(16, 16, 0x222));
    EXPECT_EQ(packed.GetAttachment(GL_DEPTH_ATTACHMENT)->name, packed.GetAttachment(GL_STENCIL_ATTACHMENT)->name);
}

TEST_F(FrameBufferObjectTest, AFourSampleTextureObjectResolvesIntoItsBlitCompanion)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples < 4)
        GTEST_SKIP() << "the driver has no 4-sample buffers";
    CFrameBufferObject fbo(QStringLiteral("Canvas FB1"));
    ASSERT_TRUE(fbo.Create(32, 32, 0x200 | 0x2000));
    EXPECT_EQ(fbo.GetColourSamples(), 4);
    EXPECT_EQ(fbo.GetAttachment(GL_COLOR_ATTACHMENT0)->kind, CFrameBufferObject::kColourBuffer)
        << "the multisampled object draws into a render buffer";
    ASSERT_NE(fbo.GetCompanion(), nullptr);
    EXPECT_EQ(fbo.GetCompanion()->GetName(), QStringLiteral("Canvas FB1 Blit"));
    EXPECT_EQ(fbo.GetCompanion()->GetAttachment(GL_COLOR_ATTACHMENT0)->kind, CFrameBufferObject::kColourTextureKind);

    ASSERT_TRUE(fbo.Bind());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    fbo.Unbind(); // resolves
    orvia::Image image;
    ASSERT_TRUE(fbo.Read(&image));
    EXPECT_EQ(image.PixelRGBA(5, 5), 0x00FF00FFu);
    EXPECT_TRUE(fbo.BindTexture(0, 0));
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(static_cast<GLuint>(texture), fbo.GetCompanion()->GetAttachmentTexture(GL_COLOR_ATTACHMENT0));
    fbo.UnbindTexture();
}

TEST_F(FrameBufferObjectTest, NestedBindsGiveTheOneBelowBackWithItsOwnTarget)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferObject a;
    CFrameBufferObject b;
    ASSERT_TRUE(a.Create(8, 8, 0x200));
    ASSERT_TRUE(b.Create(8, 8, 0x200));
    ASSERT_TRUE(a.Bind(GL_READ_FRAMEBUFFER));
    ASSERT_TRUE(b.Bind(GL_FRAMEBUFFER));
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 2u);
    // Binding the top again changes nothing, not even the stack.
    orvia::GetGLProcAs<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer")(GL_FRAMEBUFFER, a.GetFramebufferName());
    ASSERT_TRUE(b.Bind(GL_FRAMEBUFFER));
    EXPECT_EQ(static_cast<GLuint>(Bound()), a.GetFramebufferName()) << "no GL call for the object on top";
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 2u);
    a.Unbind(); // not on top: nothing
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 2u);
    b.Unbind();
    EXPECT_EQ(static_cast<GLuint>(Bound(GL_READ_FRAMEBUFFER_BINDING)), a.GetFramebufferName());
    EXPECT_EQ(a.GetBoundTarget(), static_cast<GLenum>(GL_READ_FRAMEBUFFER));
    a.Unbind();
    EXPECT_EQ(Bound(), 0) << "the context's own frame buffer";
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 0u);
}

TEST_F(FrameBufferObjectTest, RefusalsLeaveTheObjectEmpty)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    CFrameBufferObject fbo;
    EXPECT_FALSE(fbo.Create(0, 16, 0x200));
    EXPECT_FALSE(fbo.IsValid());
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    ASSERT_TRUE(fbo.Create(4, maxSize + 100, 0x80000));
    EXPECT_EQ(fbo.Width(), maxSize) << "clamped to the largest render buffer";
    EXPECT_EQ(fbo.GetAttachment(GL_COLOR_ATTACHMENT0), nullptr) << "the name only";
}

TEST_F(FrameBufferObjectTest, AnAttachmentDrawnUnderTheUnpremultiplyProgramComesOutAsStraightColour)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    CGlewContext tables;
    ASSERT_TRUE(tables.MakeCurrent(true));
    struct Case
    {
        const char* what;
        std::array<int, 4> premultiplied;
        bool unpremultiply;
        std::array<int, 4> drawn;
    };
    const Case cases[] = {
        {"half red at half alpha", {128, 0, 0, 128}, true, {255, 0, 0, 128}},
        {"a quarter", {32, 16, 8, 64}, true, {128, 64, 32, 64}},
        {"opaque", {64, 32, 0, 255}, true, {64, 32, 0, 255}},
        {"no alpha", {0, 0, 0, 0}, true, {0, 0, 0, 0}},
        {"without the program", {128, 0, 0, 128}, false, {128, 0, 0, 128}},
    };
    CFrameBufferObject source(QStringLiteral("Premultiplied"));
    CFrameBufferObject target(QStringLiteral("Straight"));
    ASSERT_TRUE(source.Create(8, 8, CFrameBufferObject::kColourTexture));
    ASSERT_TRUE(target.Create(8, 8, CFrameBufferObject::kColourTexture));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(source.Bind());
        glClearColor(c.premultiplied[0] / 255.0f, c.premultiplied[1] / 255.0f, c.premultiplied[2] / 255.0f,
                     c.premultiplied[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        source.Unbind();
        ASSERT_TRUE(target.Bind());
        glViewport(0, 0, 8, 8);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (c.unpremultiply) {
            ASSERT_TRUE(CFrameBufferObject::EnableUnpremultiply(true));
        }
        source.DrawAttachment();
        if (c.unpremultiply)
            CFrameBufferObject::EnableUnpremultiply(false);
        uint8_t pixel[4] = {};
        ASSERT_TRUE(target.ReadPixels(4, 4, 1, 1, GL_RGBA, pixel));
        target.Unbind();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pixel[i], c.drawn[static_cast<size_t>(i)], 1) << "channel " << i;
    }
    EXPECT_TRUE(orvia::ServiceOrDefault<orvia::CUnpremultiplyProgram>().IsBuilt());
    EXPECT_GE(orvia::ServiceOrDefault<orvia::CUnpremultiplyProgram>().GetUserCount(), 2);
    tables.MakeCurrent(false);
}

} // namespace
