// Multisampled off-screen targets resolved into plain ones for readback.

#include "GLContextTestSupport.h"

#include "gl/MultisampleFramebuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/ScopedContext.h"

#include <memory>
#include <string>
#include <thread>

namespace {

using orvia::test::DrawQuad;
using orvia::test::GLPixelIs;
using orvia::test::kOpaqueBlack;
using orvia::test::kOpaqueGreen;
using orvia::test::LogCapture;

class MultisampleFramebufferTest : public orvia::test::TargetContextTest
{
protected:
    MultisampleFramebufferTest() : TargetContextTest(1920, 1080, "target test") {}

    static int MaxSamples()
    {
        GLint samples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &samples);
        return samples;
    }
};

TEST_F(MultisampleFramebufferTest, FullHdWithFourSamplesIsDrawnResolvedAndReadBack)
{
    orvia::ScopedContext scope(m_context.get());
    ASSERT_GE(MaxSamples(), 4);
    orvia::MultisampleFramebuffer target;
    ASSERT_TRUE(target.Create(1920, 1080, 4));
    EXPECT_EQ(target.Samples(), 4);
    EXPECT_NE(target.DrawFramebuffer(), target.ResolveFramebuffer());
    ASSERT_TRUE(target.Bind());
    DrawQuad(1920, 1080, kOpaqueBlack, 100, 100, 1000, 600, kOpaqueGreen);
    ASSERT_TRUE(target.Resolve());
    orvia::Image image;
    std::string error;
    ASSERT_TRUE(target.Read(&image, &error)) << error;
    EXPECT_EQ(image.width, 1920);
    EXPECT_EQ(image.height, 1080);
    EXPECT_TRUE(GLPixelIs(image, 500, 300, kOpaqueGreen));
    EXPECT_TRUE(GLPixelIs(image, 1500, 900, kOpaqueBlack));
    // An edge of the quad is blended from the samples, at a pixel centre it
    // is not: the pixels inside and outside stay exact.
    EXPECT_TRUE(GLPixelIs(image, 100, 100, kOpaqueGreen));
    EXPECT_TRUE(GLPixelIs(image, 99, 99, kOpaqueBlack));
    EXPECT_NE(target.Texture(), 0u);
    EXPECT_TRUE(glIsTexture(target.Texture()));
}

TEST_F(MultisampleFramebufferTest, WithoutSamplesItDrawsStraightIntoThePlainTarget)
{
    orvia::ScopedContext scope(m_context.get());
    orvia::MultisampleFramebuffer target;
    ASSERT_TRUE(target.Create(64, 32, 0));
    EXPECT_EQ(target.Samples(), 0);
    EXPECT_EQ(target.DrawFramebuffer(), target.ResolveFramebuffer());
    ASSERT_TRUE(target.Bind());
    DrawQuad(64, 32, kOpaqueBlack, 0, 0, 32, 32, kOpaqueGreen);
    glEnable(GL_DEPTH_TEST);   // the plain target has a depth buffer to draw with
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDisable(GL_DEPTH_TEST);
    ASSERT_TRUE(target.Resolve());
    orvia::Image image;
    ASSERT_TRUE(target.Read(&image));
    EXPECT_TRUE(GLPixelIs(image, 10, 10, kOpaqueGreen));
    EXPECT_TRUE(GLPixelIs(image, 50, 10, kOpaqueBlack));
}

TEST_F(MultisampleFramebufferTest, RefusedSampleCountFallsBackToTheLimitWithALogLine)
{
    orvia::ScopedContext scope(m_context.get());
    const int limit = MaxSamples();
    LogCapture log;
    orvia::MultisampleFramebuffer target;
    ASSERT_TRUE(target.Create(32, 32, limit * 4));
    EXPECT_LE(target.Samples(), limit);
    EXPECT_GE(target.Samples(), limit > 0 ? 1 : 0);
    EXPECT_EQ(log.Count("GL", std::to_string(limit * 4) + " samples per pixel are not offered for off-screen "
                                                          "targets; using " + std::to_string(limit)),
              1u);
}

TEST_F(MultisampleFramebufferTest, BadRequestsAreRefusedWithNothingAllocated)
{
    orvia::ScopedContext scope(m_context.get());
    const struct
    {
        int width, height, samples;
    } cases[] = {{0, 10, 4}, {10, 0, 4}, {-1, 10, 0}, {10, -1, 0}, {10, 10, -2}, {1 << 20, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " / " + std::to_string(c.samples));
        LogCapture log;
        orvia::MultisampleFramebuffer target;
        EXPECT_FALSE(target.Create(c.width, c.height, c.samples));
        EXPECT_FALSE(target.IsValid());
        EXPECT_EQ(target.Texture(), 0u);
        EXPECT_FALSE(target.Bind());
        EXPECT_FALSE(target.Resolve());
        orvia::Image image;
        EXPECT_FALSE(target.Read(&image));
        EXPECT_EQ(log.Lines("GL").size(), 1u);
    }
}

TEST_F(MultisampleFramebufferTest, NeedsACurrentContext)
{
    orvia::MultisampleFramebuffer target;
    EXPECT_FALSE(target.Create(16, 16, 4));
    EXPECT_FALSE(target.IsValid());
}

// The frame-buffer objects belong to the context that made them: the
// target knows whether that context is current.
TEST_F(MultisampleFramebufferTest, KnowsWhetherItsContextIsCurrent)
{
    orvia::MultisampleFramebuffer target;
    EXPECT_FALSE(target.IsOnCurrentContext()) << "not made";
    orvia::ScopedContext scope(m_context.get());
    ASSERT_TRUE(target.Create(16, 16, 0));
    EXPECT_TRUE(target.IsOnCurrentContext());
    std::string error;
    std::unique_ptr<orvia::EglContext> other = orvia::EglContext::Create(16, 16, {}, &error);
    ASSERT_NE(other, nullptr) << error;
    ASSERT_TRUE(other->MakeCurrent());
    EXPECT_FALSE(target.IsOnCurrentContext());
    ASSERT_TRUE(m_context->MakeCurrent());
    EXPECT_TRUE(target.IsOnCurrentContext());
    target.Destroy();
    EXPECT_FALSE(target.IsOnCurrentContext());
}

TEST_F(MultisampleFramebufferTest, DestroyedOnAnotherThreadWaitsForItsContext)
{
    auto target = std::make_unique<orvia::MultisampleFramebuffer>();
    {
        orvia::ScopedContext scope(m_context.get());
        ASSERT_TRUE(target->Create(16, 16, 4));
    }
    const size_t pending = orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending();
    std::thread([&] { target.reset(); }).join();
    EXPECT_GT(orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending(), pending);
    {
        orvia::ScopedContext scope(m_context.get());   // drains what it may delete
    }
    EXPECT_EQ(orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending(), pending);
}

} // namespace
