// The EGL display, the root context, context creation and drawing.

#include "EglTestSupport.h"

#include "platform/egl/EglDisplay.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/ScopedContext.h"

#include <future>
#include <set>
#include <thread>
#include <vector>

namespace orvia::test {
namespace {

using EglDisplayTest = EglTest;

TEST_F(EglDisplayTest, OpensOneDisplayWithACompatibilityProfile)
{
    EglDisplay& display = orvia::ServiceOrDefault<EglDisplay>();
    ASSERT_TRUE(display.IsValid()) << display.Error();
    EXPECT_NE(display.GetPlatform(), EglDisplay::Platform::None);
    EXPECT_GE(display.MajorVersion() * 10 + display.MinorVersion(), 14);

    const EglDisplay::GLInfo info = display.GetGLInfo();
    EXPECT_FALSE(info.renderer.empty());
    EXPECT_FALSE(info.version.empty());
    EXPECT_TRUE(info.compatibilityProfile) << info.version;
    RecordProperty("egl_platform", EglDisplay::PlatformName(display.GetPlatform()));
    RecordProperty("gl_renderer", info.renderer);
    RecordProperty("gl_version", info.version);
}

TEST_F(EglDisplayTest, NamesEglErrors)
{
    EXPECT_EQ(EglDisplay::ErrorText(EGL_BAD_ACCESS), "EGL_BAD_ACCESS (0x3002)");
    EXPECT_EQ(EglDisplay::ErrorText(0x1234), "EGL error 0x1234");
}

using EglContextTest = EglTest;

TEST_F(EglContextTest, RootIsMadeOnceForAllThreads)
{
    std::vector<std::future<EglContext*>> roots;
    for (int i = 0; i < 4; ++i) {
        roots.push_back(std::async(std::launch::async, [] { return EglContext::Root(); }));
    }
    std::set<EglContext*> distinct;
    for (auto& root : roots) {
        distinct.insert(root.get());
    }
    ASSERT_EQ(distinct.size(), 1u);
    EglContext* root = *distinct.begin();
    EXPECT_TRUE(root->IsRoot());
    EXPECT_FALSE(root->IsCurrent());
}

// What a drawing test asks of its context.
struct DrawCase
{
    const char* name;
    EglSurfaceKind surface;
    int samples;
};

class EglDrawTest : public EglTest, public ::testing::WithParamInterface<DrawCase>
{
};

// Clears, draws a glBegin/glEnd quad with glOrtho, reads the frame back: from
// the pbuffer itself, or from an FBO (resolved when multisampled).
TEST_P(EglDrawTest, DrawsAnImmediateModeQuad)
{
    const DrawCase& c = GetParam();
    const int width = 64;
    const int height = 48;
    const PixelRect quad{8, 4, 24, 20};
    std::unique_ptr<EglContext> context = MakeContext(width, height, c.surface, c.samples, c.name);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());

    Image image;
    std::string error;
    if (c.surface == EglSurfaceKind::Pbuffer) {
        DrawQuadScene(width, height, kBlue, quad, kRed);
        EXPECT_TRUE(FrameReadback::ReadSurface(&image, &error)) << error;
    } else {
        TestFramebuffer target(width, height, context->Samples());
        ASSERT_TRUE(target.IsComplete());
        DrawQuadScene(width, height, kBlue, quad, kRed);
        EXPECT_TRUE(FrameReadback::ReadFramebuffer(target.Name(), width, height, &image, &error)) << error;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(context->DoneCurrent());

    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ExpectQuadScene(image, kBlue, quad, kRed);
}

INSTANTIATE_TEST_SUITE_P(EglSurfaces, EglDrawTest,
                         ::testing::Values(DrawCase{"pbuffer", EglSurfaceKind::Pbuffer, 0},
                                           DrawCase{"pbuffer_4x", EglSurfaceKind::Pbuffer, 4},
                                           DrawCase{"surfaceless", EglSurfaceKind::Surfaceless, 0},
                                           DrawCase{"surfaceless_4x", EglSurfaceKind::Surfaceless, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadRequest
{
    const char* name;
    int width;
    int height;
    EglSurfaceKind surface;
    int samples;
};

class EglBadRequestTest : public EglTest, public ::testing::WithParamInterface<BadRequest>
{
};

TEST_P(EglBadRequestTest, IsRefusedWithAReason)
{
    const BadRequest& c = GetParam();
    EglContextOptions options;
    options.surface = c.surface;
    options.samples = c.samples;
    std::string error;
    EXPECT_EQ(EglContext::Create(c.width, c.height, options, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EglRequests, EglBadRequestTest,
    ::testing::Values(BadRequest{"empty_pbuffer", 0, 0, EglSurfaceKind::Pbuffer, 0},
                      BadRequest{"negative_width", -1, 10, EglSurfaceKind::Pbuffer, 0},
                      BadRequest{"negative_surfaceless", 10, -5, EglSurfaceKind::Surfaceless, 0},
                      BadRequest{"negative_samples", 10, 10, EglSurfaceKind::Pbuffer, -1},
                      BadRequest{"huge_pbuffer", 1 << 20, 1 << 20, EglSurfaceKind::Pbuffer, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EglContextTest, TakesFewerSamplesWhenTheDriverRefuses)
{
    const int maxSamples = orvia::ServiceOrDefault<EglDisplay>().GetGLInfo().maxSamples;
    std::unique_ptr<EglContext> pbuffer = MakeContext(16, 16, EglSurfaceKind::Pbuffer, 256);
    std::unique_ptr<EglContext> surfaceless = MakeContext(16, 16, EglSurfaceKind::Surfaceless, 256);
    ASSERT_NE(pbuffer, nullptr);
    ASSERT_NE(surfaceless, nullptr);
    EXPECT_LT(pbuffer->Samples(), 256);
    EXPECT_EQ(surfaceless->Samples(), maxSamples);

    // The context still draws.
    ASSERT_TRUE(pbuffer->MakeCurrent());
    DrawQuadScene(16, 16, kBlack, {4, 4, 12, 12}, kGreen);
    Image image;
    EXPECT_TRUE(FrameReadback::ReadSurface(&image));
    EXPECT_TRUE(pbuffer->DoneCurrent());
    EXPECT_TRUE(PixelIs(image, 8, 8, kGreen));
}

TEST_F(EglContextTest, SurfacelessContextHasNoSurface)
{
    std::unique_ptr<EglContext> context = MakeContext(32, 32, EglSurfaceKind::Surfaceless);
    ASSERT_NE(context, nullptr);
    if (!orvia::ServiceOrDefault<EglDisplay>().HasSurfacelessContext()) {
        EXPECT_EQ(context->SurfaceKind(), EglSurfaceKind::Pbuffer);   // stands in with a pbuffer
        return;
    }
    EXPECT_EQ(context->SurfaceKind(), EglSurfaceKind::Surfaceless);
    EXPECT_EQ(context->Surface(), EGL_NO_SURFACE);
    ASSERT_TRUE(context->MakeCurrent());
    EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), EGL_NO_SURFACE);
    EXPECT_EQ(EglContext::Current(), context.get());
    EXPECT_TRUE(context->DoneCurrent());
}

TEST_F(EglContextTest, ContextsAreCountedAndIdentified)
{
    const int before = EglContext::LiveCount();
    uint64_t id = 0;
    {
        std::unique_ptr<EglContext> a = MakeContext(8, 8);
        std::unique_ptr<EglContext> b = MakeContext(8, 8);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a->Id(), b->Id());
        EXPECT_EQ(EglContext::LiveCount(), before + 2);
        id = a->Id();
        EXPECT_TRUE(EglContext::IsLive(id));
    }
    EXPECT_EQ(EglContext::LiveCount(), before);
    EXPECT_FALSE(EglContext::IsLive(id));
}

} // namespace
} // namespace orvia::test
