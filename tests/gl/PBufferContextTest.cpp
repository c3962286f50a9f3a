// Off-screen render contexts: creation at the standard's size with a
// multisample mode, drawing through GL(4), reading back, refused sizes and
// sample counts, several contexts on several threads, sharing, and the
// registry.

#include "GLContextTestSupport.h"

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLContextRegistry.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "gl/MultisampleModes.h"
#include "gl/PBufferContext.h"
#include "gl/WinPBufferContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/EglDisplay.h"
#include "platform/egl/FrameReadback.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"

#include <atomic>
#include <memory>
#include <thread>

namespace {

using orvia::test::DrawQuad;
using orvia::test::GLPixelIs;
using orvia::test::kOpaqueBlack;
using orvia::test::kOpaqueBlue;
using orvia::test::kOpaqueGreen;
using orvia::test::kOpaqueRed;
using orvia::test::LogCapture;

// The setting "MAX_FSAA_SAMPLES" for the length of a test.
class ScopedMaxFsaa
{
public:
    explicit ScopedMaxFsaa(int samples)
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt("Settings", "MAX_FSAA_SAMPLES", samples);
    }
    ~ScopedMaxFsaa() { orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt("Settings", "MAX_FSAA_SAMPLES", 8); }
};

class PBufferContextTest : public orvia::test::RenderContextTest
{
protected:
    static CS Standard(int width, int height) { return CS(width, height, 1, 1, 0, 0, 29.97f); }

    static std::unique_ptr<CPBufferContext> Make(int width, int height, int mode)
    {
        auto context = std::make_unique<CPBufferContext>(Standard(width, height), nullptr, true, mode);
        context->Initialize();
        return context;
    }

    static int DisplayMaxSamples() { return orvia::ServiceOrDefault<orvia::EglDisplay>().GetGLInfo().maxSamples; }
};

TEST_F(PBufferContextTest, FullHdWithFourSamplesIsDrawnResolvedAndReadBack)
{
    ScopedMaxFsaa cap(8);
    auto context = Make(1920, 1080, 3);
    ASSERT_NE(context->GetNativeContext(), nullptr);
    // A successful creation leaves the thread without a current context.
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
    EXPECT_TRUE(context->HasSize(1920, 1080));
    const int size[2] = {1920, 1080};
    EXPECT_TRUE(context->HasSize(size));
    if (DisplayMaxSamples() >= 4) {
        EXPECT_EQ(context->GetSamples(), 4);
        EXPECT_TRUE(context->IsMultisample());
        EXPECT_EQ(context->GetMultisampleMode(), 3);
        EXPECT_EQ(context->PixelFormatDescription().samples, 4);
    }

    ASSERT_TRUE(context->MakeCurrent(true));
    EXPECT_EQ(GL(ContextTypeCurrent), orvia::ServiceOrDefault<CDualGL>().PBufGL());
    DrawQuad(1920, 1080, kOpaqueBlack, 480, 270, 1440, 810, kOpaqueBlue);
    EXPECT_TRUE(context->SwapBuffers());
    orvia::Image image;
    std::string error;
    ASSERT_TRUE(orvia::FrameReadback::ReadSurface(&image, &error)) << error;
    EXPECT_EQ(image.width, 1920);
    EXPECT_EQ(image.height, 1080);
    EXPECT_TRUE(GLPixelIs(image, 960, 540, kOpaqueBlue));
    EXPECT_TRUE(GLPixelIs(image, 100, 100, kOpaqueBlack));
    EXPECT_TRUE(GLPixelIs(image, 1900, 1000, kOpaqueBlack));
    EXPECT_TRUE(context->MakeCurrent(false));
}

TEST_F(PBufferContextTest, RefusedSampleCountFallsBackWithALogLine)
{
    ScopedMaxFsaa cap(16);
    const int limit = DisplayMaxSamples();
    if (limit >= 16) {
        GTEST_SKIP() << "the display offers 16 samples";
    }
    LogCapture log;
    auto context = Make(64, 64, 7);   // 16 samples
    ASSERT_NE(context->GetNativeContext(), nullptr);
    EXPECT_LT(context->GetSamples(), 16);
    EXPECT_EQ(context->GetMultisampleMode(), ModeForSamples(context->GetSamples(), false));
    EXPECT_EQ(context->IsMultisample(), context->GetSamples() > 0);
    EXPECT_EQ(log.Count("GL", "16 samples per pixel are not offered"), 1u);
}

TEST_F(PBufferContextTest, TheSettingCapsTheSampleCount)
{
    ScopedMaxFsaa cap(2);
    auto context = Make(32, 32, 4);   // 4 samples, nicest
    ASSERT_NE(context->GetNativeContext(), nullptr);
    EXPECT_LE(context->GetSamples(), 2);
    // Two samples give mode 2 (nicest) where the display has them, else none.
    EXPECT_EQ(context->GetMultisampleMode(), context->GetSamples() == 2 ? 2 : 0);
}

TEST_F(PBufferContextTest, NvidiaFilterHintIsSkippedWithALogLineWhereItIsMissing)
{
    const bool skippedBefore = orvia::MultisampleFilterHintSkipped();
    LogCapture log;
    auto first = Make(16, 16, 4);
    auto second = Make(16, 16, 4);
    ASSERT_NE(first->GetNativeContext(), nullptr);
    ASSERT_TRUE(first->MakeCurrent(true));
    const bool offered = CGLFunctionTable::Load()->HasExtension("GL_NV_multisample_filter_hint");
    EXPECT_TRUE(first->MakeCurrent(false));
    EXPECT_EQ(orvia::MultisampleFilterHintSkipped(), !offered);
    // Logged once per process, however many contexts skip it.
    const size_t expected = offered || skippedBefore ? 0u : 1u;
    EXPECT_EQ(log.Count("GL", "GL_NV_multisample_filter_hint is not offered"), expected);
}

TEST_F(PBufferContextTest, ModeZeroAsksForNoSamples)
{
    auto context = Make(32, 32, 0);
    ASSERT_NE(context->GetNativeContext(), nullptr);
    EXPECT_FALSE(context->IsMultisample());
    EXPECT_EQ(context->GetSamples(), 0);
    EXPECT_EQ(context->GetMultisampleMode(), 0);
}

TEST_F(PBufferContextTest, SizesThatCannotBeMadeAreRefusedWithoutRegistering)
{
    const size_t before = orvia::RegisteredGLContextCount();
    const int pbuffers = CPBufferContext::PbufferCount();
    const struct
    {
        int width;
        int height;
        const char* message;
    } cases[] = {
        {0, 1080, "PBUFFER ERROR:  ERROR_INVALID_DATA\n"},
        {1920, 0, "PBUFFER ERROR:  ERROR_INVALID_DATA\n"},
        {-5, 10, "PBUFFER ERROR:  ERROR_INVALID_DATA\n"},
        {10, -5, "PBUFFER ERROR:  ERROR_INVALID_DATA\n"},
        {1 << 20, 16, "PBUFFER ERROR:  CANNOT CREATE 1048576 x 16 PBUFFER\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        orvia::PromptCollector prompts;
        LogCapture log;
        {
            CPBufferContext context(Standard(c.width, c.height), nullptr, true, 3);
            EXPECT_FALSE(context.CreatePbuffer(nullptr));
            EXPECT_EQ(context.GetNativeContext(), nullptr);
            EXPECT_FALSE(context.MakeCurrent(true));
            EXPECT_EQ(orvia::RegisteredGLContextCount(), before);
            EXPECT_EQ(CPBufferContext::PbufferCount(), pbuffers + 1);
        }
        EXPECT_EQ(CPBufferContext::PbufferCount(), pbuffers);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text.toStdString(), c.message);
        EXPECT_GE(log.Lines("GL").size(), 1u);
    }
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
}

TEST_F(PBufferContextTest, RegistryAndCountFollowCreationAndDestruction)
{
    const size_t before = orvia::RegisteredGLContextCount();
    const int pbuffers = CPBufferContext::PbufferCount();
    void* handle = nullptr;
    {
        LogCapture log;
        auto context = Make(16, 16, 0);
        handle = context->GetNativeContext();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(FindGLContext(handle), context.get());
        EXPECT_EQ(orvia::RegisteredGLContextCount(), before + 1);
        EXPECT_EQ(CPBufferContext::PbufferCount(), pbuffers + 1);
        // Creating twice makes nothing new.
        EXPECT_TRUE(context->CreatePbuffer(nullptr));
        EXPECT_EQ(context->GetNativeContext(), handle);
        EXPECT_EQ(CPBufferContext::PbufferCount(), pbuffers + 1);
        context.reset();
        EXPECT_EQ(log.Count("GL", "Allocating pbuffer up to " + std::to_string(pbuffers + 1)), 1u);
        EXPECT_EQ(log.Count("GL", "DeAllocating pbuffer down to " + std::to_string(pbuffers)), 1u);
    }
    EXPECT_EQ(FindGLContext(handle), nullptr);
    EXPECT_EQ(orvia::RegisteredGLContextCount(), before);
    EXPECT_EQ(CPBufferContext::PbufferCount(), pbuffers);
}

TEST_F(PBufferContextTest, LockIsAMarkWithoutWaiting)
{
    auto context = Make(8, 8, 0);
    EXPECT_FALSE(context->UnlockContext());
    EXPECT_TRUE(context->LockContext());
    EXPECT_FALSE(context->LockContext());
    EXPECT_TRUE(context->IsLocked());
    EXPECT_TRUE(context->UnlockContext());
    EXPECT_FALSE(context->UnlockContext());
}

TEST_F(PBufferContextTest, SwapBuffersNeedsTheContextCurrentHere)
{
    auto context = Make(8, 8, 0);
    EXPECT_FALSE(context->SwapBuffers());
    ASSERT_TRUE(context->MakeCurrent(true));
    EXPECT_TRUE(context->SwapBuffers());
    EXPECT_TRUE(context->MakeCurrent(false));
}

TEST_F(PBufferContextTest, TwoContextsDrawOnTwoThreadsAtOnce)
{
    auto first = Make(128, 128, 0);
    auto second = Make(128, 128, 0);
    ASSERT_NE(first->GetNativeContext(), nullptr);
    ASSERT_NE(second->GetNativeContext(), nullptr);
    std::atomic<int> ready{0};
    auto draw = [&ready](CPBufferContext* context, uint32_t colour, orvia::Image* image, bool* ok) {
        *ok = context->MakeCurrent(true);
        ++ready;
        // Both threads hold their contexts before either draws.
        while (ready.load() < 2) {
            std::this_thread::yield();
        }
        if (!*ok) {
            return;
        }
        for (int frame = 0; frame < 20; ++frame) {
            DrawQuad(128, 128, kOpaqueBlack, 0, 0, 64 + frame, 64, colour);
            context->SwapBuffers();
        }
        *ok = orvia::FrameReadback::ReadSurface(image) && context->MakeCurrent(false);
    };
    orvia::Image redImage;
    orvia::Image greenImage;
    bool redOk = false;
    bool greenOk = false;
    std::thread red(draw, first.get(), kOpaqueRed, &redImage, &redOk);
    std::thread green(draw, second.get(), kOpaqueGreen, &greenImage, &greenOk);
    red.join();
    green.join();
    ASSERT_TRUE(redOk);
    ASSERT_TRUE(greenOk);
    EXPECT_TRUE(GLPixelIs(redImage, 10, 10, kOpaqueRed));
    EXPECT_TRUE(GLPixelIs(redImage, 100, 100, kOpaqueBlack));
    EXPECT_TRUE(GLPixelIs(greenImage, 10, 10, kOpaqueGreen));
    EXPECT_TRUE(GLPixelIs(greenImage, 100, 100, kOpaqueBlack));
}

TEST_F(PBufferContextTest, AContextCurrentOnAnotherThreadIsRefusedHere)
{
    auto context = Make(8, 8, 0);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        held = context->MakeCurrent(true);
        while (!release.load()) {
            std::this_thread::yield();
        }
        context->MakeCurrent(false);
    });
    while (!held.load()) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(context->MakeCurrent(true));
    EXPECT_FALSE(context->IsCurrent());
    release = true;
    holder.join();
    EXPECT_TRUE(context->MakeCurrent(true));
    EXPECT_TRUE(context->MakeCurrent(false));
}

TEST_F(PBufferContextTest, ATextureMadeInOneContextIsVisibleInAnother)
{
    auto maker = Make(4, 4, 0);
    auto user = Make(4, 4, 0);
    GLuint texture = 0;
    std::thread making([&] {
        ASSERT_TRUE(maker->MakeCurrent(true));
        const uint32_t texels[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};   // green, ABGR bytes
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
        maker->MakeCurrent(false);
    });
    making.join();
    ASSERT_NE(texture, 0u);

    ASSERT_TRUE(user->MakeCurrent(true));
    EXPECT_TRUE(glIsTexture(texture));
    DrawQuad(4, 4, kOpaqueBlack, 0, 0, 0, 0, kOpaqueBlack);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(4, 0);
    glTexCoord2f(1, 1);
    glVertex2f(4, 4);
    glTexCoord2f(0, 1);
    glVertex2f(0, 4);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    orvia::Image image;
    ASSERT_TRUE(orvia::FrameReadback::ReadSurface(&image));
    EXPECT_TRUE(GLPixelIs(image, 1, 1, kOpaqueGreen));
    glDeleteTextures(1, &texture);
    EXPECT_TRUE(user->MakeCurrent(false));
}

TEST_F(PBufferContextTest, RectangleTextureOfTheStandardsSize)
{
    auto context = Make(40, 30, 0);
    ASSERT_TRUE(context->MakeCurrent(true));
    EXPECT_EQ(context->GetTextureTarget(), static_cast<unsigned>(GL_TEXTURE_RECTANGLE));
    EXPECT_FALSE(context->HasRectTexture());
    ASSERT_TRUE(context->CreateRectTexture());
    EXPECT_TRUE(context->HasRectTexture());
    context->BindRectTexture(true);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 40);
    context->BindRectTexture(false);
    context->DeleteRectTexture();
    EXPECT_FALSE(context->HasRectTexture());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(context->MakeCurrent(false));
}

TEST_F(PBufferContextTest, RenderToTextureIsNotOffered)
{
    auto context = Make(8, 8, 0);
    EXPECT_FALSE(context->BindTexImage(true));
    EXPECT_FALSE(context->BindTexImage(false));
    WinPBufferContext windowContext(Standard(8, 8), nullptr, false, 0);
    windowContext.Initialize();
    EXPECT_FALSE(windowContext.BindTexImage(true));
    // Off gives the window its context back.
    EXPECT_TRUE(windowContext.BindTexImage(false));
    EXPECT_TRUE(windowContext.IsCurrent());
    EXPECT_TRUE(windowContext.MakeCurrent(false));
}

TEST_F(PBufferContextTest, WindowVariantKeepsTheWindowDevice)
{
    orvia::HostDevice windowDevice;
    WinPBufferContext context(Standard(16, 16), nullptr, false, 0);
    ASSERT_TRUE(context.CreatePbuffer(&windowDevice));
    EXPECT_EQ(context.GetWindowDevice(), &windowDevice);
    ASSERT_TRUE(context.MakeCurrent(true));
    EXPECT_EQ(GL(ContextTypeCurrent), orvia::ServiceOrDefault<CDualGL>().PBufGL());
    EXPECT_TRUE(context.SwapBuffers());
    EXPECT_TRUE(context.MakeCurrent(false));
}

TEST_F(PBufferContextTest, SwitchingBetweenTwoContextsOnOneThread)
{
    auto first = Make(16, 16, 0);
    auto second = Make(16, 16, 0);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(first->MakeCurrent(true));
        EXPECT_TRUE(first->IsCurrent());
        EXPECT_FALSE(second->IsCurrent());
        EXPECT_EQ(CGLContext::Current(), first.get());
        ASSERT_TRUE(second->MakeCurrent(true));
        EXPECT_TRUE(second->IsCurrent());
        EXPECT_FALSE(first->IsCurrent());
        EXPECT_EQ(CGLContext::Current(), second.get());
    }
    EXPECT_TRUE(second->MakeCurrent(false));
    EXPECT_EQ(CGLContext::Current(), nullptr);
}

} // namespace
