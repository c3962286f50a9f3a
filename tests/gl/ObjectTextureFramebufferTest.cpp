// The object-texture target: drawn into in the middle of a frame, it gives
// the frame's own frame buffer and viewport back when it is unbound.

#include "GLContextTestSupport.h"

#include "gl/MultisampleFramebuffer.h"
#include "gl/ObjectTextureFramebuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/ScopedContext.h"

namespace {

using orvia::test::DrawQuad;
using orvia::test::GLPixelIs;
using orvia::test::kOpaqueBlack;
using orvia::test::kOpaqueBlue;
using orvia::test::kOpaqueGreen;

class ObjectTextureFramebufferTest : public orvia::test::TargetContextTest
{
protected:
    ObjectTextureFramebufferTest() : TargetContextTest(64, 64, "object texture test") {}
};

TEST_F(ObjectTextureFramebufferTest, DrawnInsideAnotherTargetAndGivesItBack)
{
    orvia::ScopedContext scope(m_context.get());
    // The frame being drawn: its own target with its own viewport.
    orvia::MultisampleFramebuffer frame;
    ASSERT_TRUE(frame.Create(80, 60, 0));
    ASSERT_TRUE(frame.Bind());
    glViewport(5, 6, 70, 50);

    orvia::ObjectTextureFramebuffer texture;
    ASSERT_TRUE(texture.Create(32, 16));
    ASSERT_TRUE(texture.Bind());
    EXPECT_TRUE(texture.Bind()); // a second bind keeps the first saved state
    DrawQuad(32, 16, kOpaqueBlack, 8, 4, 24, 12, kOpaqueGreen);
    texture.Unbind();
    EXPECT_FALSE(texture.IsBound());

    GLint draw = 0;
    GLint read = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(static_cast<GLuint>(draw), frame.DrawFramebuffer());
    EXPECT_EQ(static_cast<GLuint>(read), frame.DrawFramebuffer());
    EXPECT_EQ(viewport[0], 5);
    EXPECT_EQ(viewport[1], 6);
    EXPECT_EQ(viewport[2], 70);
    EXPECT_EQ(viewport[3], 50);
    // What goes on in the frame does not reach the texture.
    DrawQuad(80, 60, kOpaqueBlue, 0, 0, 80, 60, kOpaqueBlue);

    orvia::Image image;
    std::string error;
    ASSERT_TRUE(texture.Read(&image, &error)) << error;
    EXPECT_TRUE(GLPixelIs(image, 16, 8, kOpaqueGreen));
    EXPECT_TRUE(GLPixelIs(image, 1, 1, kOpaqueBlack));
    EXPECT_NE(texture.Texture(), 0u);
    frame.Unbind();
}

TEST_F(ObjectTextureFramebufferTest, SizesThatCannotBeMadeLeaveNothing)
{
    orvia::ScopedContext scope(m_context.get());
    orvia::ObjectTextureFramebuffer texture;
    for (const auto& [width, height] : {std::pair{0, 16}, std::pair{16, -1}, std::pair{1 << 20, 16}}) {
        EXPECT_FALSE(texture.Create(width, height));
        EXPECT_FALSE(texture.IsValid());
        EXPECT_FALSE(texture.Bind());
        EXPECT_EQ(texture.Texture(), 0u);
    }
    texture.Unbind(); // nothing bound: harmless
}

} // namespace
