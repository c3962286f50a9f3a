// Reading rendered frames back into images.

#include "EglTestSupport.h"

#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLProc.h"
#include "platform/egl/ScopedContext.h"

#include <future>

namespace orvia::test {
namespace {

class EglReadbackTest : public EglTest
{
protected:
    void SetUp() override
    {
        EglTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        context = MakeContext(kWidth, kHeight);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->MakeCurrent());
        DrawQuadScene(kWidth, kHeight, kBlue, kQuad, kRed);
    }
    void TearDown() override
    {
        if (context) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            context->DoneCurrent();
        }
        EglTest::TearDown();
    }

    static constexpr int kWidth = 37;   // odd: rows are not a multiple of 8 bytes
    static constexpr int kHeight = 23;
    static constexpr PixelRect kQuad{5, 3, 21, 15};
    std::unique_ptr<EglContext> context;
};

TEST_F(EglReadbackTest, ReadsAnOddSizedSurface)
{
    Image image;
    std::string error;
    ASSERT_TRUE(FrameReadback::ReadSurface(&image, &error)) << error;
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    EXPECT_EQ(image.stride, kWidth * 4);
    ExpectQuadScene(image, kBlue, kQuad, kRed);
}

TEST_F(EglReadbackTest, ReadsARectangle)
{
    Image image;
    ASSERT_TRUE(FrameReadback::ReadRect(kQuad.x0, kQuad.y0, kQuad.x1 - kQuad.x0, kQuad.y1 - kQuad.y0, &image));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            ASSERT_TRUE(PixelIs(image, x, y, kRed));
        }
    }
}

struct BadRect
{
    const char* name;
    int x, y, width, height;
};

class EglBadRectTest : public EglReadbackTest, public ::testing::WithParamInterface<BadRect>
{
};

TEST_P(EglBadRectTest, IsRefused)
{
    const BadRect& r = GetParam();
    Image image;
    std::string error;
    EXPECT_FALSE(FrameReadback::ReadRect(r.x, r.y, r.width, r.height, &image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(image.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EglRects, EglBadRectTest,
                         ::testing::Values(BadRect{"empty", 0, 0, 0, 5}, BadRect{"negative", -1, 0, 4, 4},
                                           BadRect{"too_wide", 30, 0, 8, 4}, BadRect{"too_high", 0, 20, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EglReadbackTest, LeavesBindingsAndPackSettingsAsTheyWere)
{
    TestFramebuffer bound(8, 8);
    TestFramebuffer other(kWidth, kHeight);
    ASSERT_TRUE(bound.IsComplete());
    ASSERT_TRUE(other.IsComplete());
    auto bindFramebuffer = GetGLProcAs<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    bindFramebuffer(GL_FRAMEBUFFER, other.Name());
    DrawQuadScene(kWidth, kHeight, kBlack, kQuad, kGreen);
    bindFramebuffer(GL_FRAMEBUFFER, bound.Name());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 3);

    Image image;
    ASSERT_TRUE(FrameReadback::ReadFramebuffer(other.Name(), kWidth, kHeight, &image));
    ExpectQuadScene(image, kBlack, kQuad, kGreen);
    GLint value = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(value, static_cast<GLint>(bound.Name()));
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(value, static_cast<GLint>(bound.Name()));
    glGetIntegerv(GL_PACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 1);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &value);
    EXPECT_EQ(value, 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

TEST_F(EglReadbackTest, ResolvesAMultisampledFramebuffer)
{
    TestFramebuffer target(kWidth, kHeight, 4);
    ASSERT_TRUE(target.IsComplete());
    DrawQuadScene(kWidth, kHeight, kBlack, kQuad, kYellow);
    // A scissor box left behind by the caller must not clip the resolve.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    Image image;
    std::string error;
    ASSERT_TRUE(FrameReadback::ReadFramebuffer(target.Name(), kWidth, kHeight, &image, &error)) << error;
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);
    ExpectQuadScene(image, kBlack, kQuad, kYellow);
}

TEST_F(EglReadbackTest, RefusesFramebuffersItCannotRead)
{
    Image image;
    std::string error;
    EXPECT_FALSE(FrameReadback::ReadFramebuffer(12345, 4, 4, &image, &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

    GLuint empty = 0;
    GetGLProcAs<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers")(1, &empty);
    GetGLProcAs<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer")(GL_FRAMEBUFFER, empty);
    GetGLProcAs<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer")(GL_FRAMEBUFFER, 0);
    error.clear();
    EXPECT_FALSE(FrameReadback::ReadFramebuffer(empty, 4, 4, &image, &error));
    EXPECT_NE(error.find("incomplete"), std::string::npos) << error;
    GetGLProcAs<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers")(1, &empty);
}

using EglReadbackWithoutSurfaceTest = EglTest;

TEST_F(EglReadbackWithoutSurfaceTest, NeedsAContextAndSomethingToRead)
{
    std::string error;
    Image image;
    const bool readWithoutContext = std::async(std::launch::async, [&] {
                                        return FrameReadback::ReadSurface(&image, &error);
                                    }).get();
    EXPECT_FALSE(readWithoutContext);
    EXPECT_NE(error.find("no OpenGL context"), std::string::npos) << error;

    std::unique_ptr<EglContext> surfaceless = MakeContext(8, 8, EglSurfaceKind::Surfaceless);
    ASSERT_NE(surfaceless, nullptr);
    if (surfaceless->SurfaceKind() != EglSurfaceKind::Surfaceless) {
        return;   // no surfaceless contexts on this EGL: it stands in with a pbuffer
    }
    ScopedContext scope(surfaceless.get());
    error.clear();
    EXPECT_FALSE(FrameReadback::ReadSurface(&image, &error));
    EXPECT_NE(error.find("surfaceless"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(FrameReadback::ReadRect(0, 0, 4, 4, &image, &error));
    EXPECT_NE(error.find("surfaceless"), std::string::npos) << error;
}

} // namespace
} // namespace orvia::test
