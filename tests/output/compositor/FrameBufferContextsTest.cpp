// The render contexts of a frame buffer: one per standard raster, kept while
// the raster stays, the alternate one while the primary serves a play, and
// the refusal of an unknown standard.

#include "gl/DualGL.h"
#include "gl/PBufferContext.h"
#include "output/compositor/FrameBufferContexts.h"
#include "platform/egl/EglContext.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using orvia::CFrameBufferContexts;

TEST(FrameBufferContexts, EachStandardHasItsRaster)
{
    struct Case
    {
        int32_t standard;
        int width, height, numerator, denominator;
        float rate;
    };
    const Case cases[] = {
        {0, 720, 486, 9, 10, 29.97f},   {1, 720, 576, 1067, 1000, 25.0f}, {2, 1920, 1080, 1, 1, 29.97f},
        {3, 1280, 720, 1, 1, 59.94f},   {4, 2048, 1556, 1, 1, 24.0f},     {5, 3840, 2160, 1, 1, 24.0f},
        {7, 720, 486, 12, 10, 29.97f},  {8, 720, 576, 1422, 1000, 25.0f},
    };
    for (const Case& c : cases) {
        CS raster;
        ASSERT_TRUE(CFrameBufferContexts::StandardRaster(c.standard, CS(), &raster)) << c.standard;
        EXPECT_EQ(raster.width, c.width) << c.standard;
        EXPECT_EQ(raster.height, c.height) << c.standard;
        EXPECT_EQ(raster.aspectNumerator, c.numerator) << c.standard;
        EXPECT_EQ(raster.aspectDenominator, c.denominator) << c.standard;
        EXPECT_FLOAT_EQ(raster.frameRate, c.rate) << c.standard;
    }
    CS own(640, 360, 1, 1, 0, 0, 50.0f);
    CS raster;
    ASSERT_TRUE(CFrameBufferContexts::StandardRaster(6, own, &raster));
    EXPECT_EQ(raster.width, 640);
    EXPECT_FALSE(CFrameBufferContexts::StandardRaster(9, own, &raster));
    EXPECT_FALSE(CFrameBufferContexts::StandardRaster(-1, own, &raster));
}

TEST(FrameBufferContexts, AnUnknownStandardIsRefusedWithItsNumber)
{
    orvia::test::LogCapture log;
    CFrameBufferContexts contexts(3);
    EXPECT_FALSE(contexts.SizePBufferContext(9, CS(), false));
    EXPECT_EQ(log.Count("Main", "SizePBufferContext failed, unknown resolution 9"), 1u);
    EXPECT_EQ(contexts.DeletePBuffer(), 1) << "no context to delete";
}

TEST(FrameBufferContexts, AContextIsMadeOncePerRasterAndTheAlternateServesARunningPlay)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CFrameBufferContexts contexts(1);
    ASSERT_TRUE(contexts.SizePBufferContext(0, CS(), false));
    ASSERT_TRUE(contexts.SizePBufferContext(0, CS(), false));
    EXPECT_EQ(contexts.GetCreatedCount(), 1);
    EXPECT_TRUE(contexts.IsOwnContextCurrent());
    int width = 0;
    int height = 0;
    contexts.GetPrimary()->GetPbufferSize(&width, &height);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 486);
    // While the primary serves a play, a second raster goes to the alternate.
    ASSERT_TRUE(contexts.SizePBufferContext(3, CS(), false, true));
    ASSERT_NE(contexts.GetAlternate(), nullptr);
    contexts.GetAlternate()->GetPbufferSize(&width, &height);
    EXPECT_EQ(width, 1280);
    contexts.GetPrimary()->GetPbufferSize(&width, &height);
    EXPECT_EQ(width, 720) << "the primary is left as it was";
    // Forcing re-makes the context even at the same raster.
    contexts.ReleaseCurrent();
    ASSERT_TRUE(contexts.SizePBufferContext(0, CS(), true));
    EXPECT_EQ(contexts.GetCreatedCount(), 3);
    contexts.ReleaseCurrent();
    EXPECT_EQ(contexts.DeletePBuffer(), 0);
}

// Captures take the primary context while nothing plays on it, else the
// alternate one (a capture never resizes the context a play draws in);
// outputs keep their alternate-capture form off the primary altogether.
TEST(FrameBufferContexts, CapturesLeaveTheContextOfARunningPlayAlone)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CFrameBufferContexts canvas(0);
    CPBufferContext* idle = canvas.GetCaptureContext(320, 200, false);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle, canvas.GetPrimary());
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(canvas.GetCurrentContextSize(&width, &height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(canvas.GetAlternateCaptureContext(320, 200, false), canvas.GetPrimary()) << "the canvas buffer";
    canvas.ReleaseCurrent();
    EXPECT_FALSE(canvas.GetCurrentContextSize(&width, &height));

    CFrameBufferContexts output(1);
    ASSERT_TRUE(output.SizePBufferContext(2, CS(), false));
    CPBufferContext* playing = output.GetPrimary();
    CPBufferContext* capture = output.GetCaptureContext(256, 128, true);
    ASSERT_NE(capture, nullptr);
    EXPECT_NE(capture, playing);
    EXPECT_EQ(capture, output.GetAlternate());
    playing->GetPbufferSize(&width, &height);
    EXPECT_EQ(width, 1920) << "the play's context keeps its size";
    EXPECT_EQ(output.GetAlternateCaptureContext(256, 128, false), output.GetAlternate());
    EXPECT_EQ(output.GetCaptureContext(0, 128, false), nullptr);
    EXPECT_TRUE(output.ReleasePixelPackBuffer());
    output.ReleaseCurrent();
    EXPECT_FALSE(CFrameBufferContexts(2).ReleasePixelPackBuffer()) << "no primary context";
}

// An antialias change makes the context again with its multisample mode.
TEST(FrameBufferContexts, AnAntialiasChangeRemakesTheContext)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CFrameBufferContexts contexts(1);
    ASSERT_TRUE(contexts.SizePBufferContext(0, CS(), false));
    ASSERT_TRUE(contexts.ApplyAntialias(0, 0, CS()));
    EXPECT_EQ(contexts.GetCreatedCount(), 1) << "the same mode keeps the context";
    ASSERT_TRUE(contexts.ApplyAntialias(4, 0, CS()));
    EXPECT_EQ(contexts.GetCreatedCount(), 2);
    EXPECT_EQ(contexts.GetPrimary()->GetMultisampleMode(), 4);
    contexts.ReleaseCurrent();
}


// A back-end's own kind of context: every context the buffer makes goes
// through CreatePBufferContext.
class CountingContexts : public CFrameBufferContexts
{
public:
    using CFrameBufferContexts::CFrameBufferContexts;
    std::unique_ptr<CPBufferContext> CreatePBufferContext(const CS& raster) override
    {
        ++made;
        return CFrameBufferContexts::CreatePBufferContext(raster);
    }
    int made = 0;
};

TEST(FrameBufferContexts, ANewContextIsMadeForItsRasterAndTheBuffersMode)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CountingContexts contexts(1);
    contexts.SetAntialias(3);
    std::unique_ptr<CPBufferContext> made = contexts.CreatePBufferContext(CS(64, 32, 1, 1, 0, 0, 25.0f));
    ASSERT_NE(made, nullptr);
    int width = 0;
    int height = 0;
    made->GetPbufferSize(&width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(made->GetRequestedMode(), 3);
    EXPECT_FALSE(made->IsCurrent()) << "made, not made current";
    EXPECT_EQ(contexts.CreatePBufferContext(CS(0, 32, 1, 1, 0, 0, 25.0f)), nullptr);
    made.reset();
    contexts.made = 0;
    ASSERT_TRUE(contexts.SizePBufferContext(0, CS(), false));
    EXPECT_EQ(contexts.made, 1) << "sizing makes its context through the back-end's hook";
    contexts.ReleaseCurrent();
}

// A mode the display cannot give in full (16 samples are more than most
// offer) is lowered inside the context; the context still counts as made
// for the mode asked for, and is not made again on every sizing.
TEST(FrameBufferContexts, AContextOfALoweredModeIsKeptForTheModeAskedFor)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CFrameBufferContexts contexts(1);
    contexts.SetAntialias(7);
    ASSERT_TRUE(contexts.SizePBufferContext(0, CS(), false));
    ASSERT_TRUE(contexts.SizePBufferContext(0, CS(), false));
    EXPECT_EQ(contexts.GetCreatedCount(), 1);
    EXPECT_EQ(contexts.GetPrimary()->GetRequestedMode(), 7);
    contexts.ReleaseCurrent();
}

TEST(FrameBufferContexts, TheRenderContextIsMadeOnlyWhenAskedAndTheCallersContextStays)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CFrameBufferContexts contexts(1);
    EXPECT_EQ(contexts.GetRenderContext(false, 0, CS()), nullptr);
    EXPECT_EQ(contexts.GetCreatedCount(), 0);
    std::unique_ptr<orvia::EglContext> caller = orvia::EglContext::Create(16, 16);
    ASSERT_NE(caller, nullptr);
    ASSERT_TRUE(caller->MakeCurrent());
    CPBufferContext* render = contexts.GetRenderContext(true, 0, CS());
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render, contexts.GetPrimary());
    int width = 0;
    int height = 0;
    render->GetPbufferSize(&width, &height);
    EXPECT_EQ(width, 720);
    EXPECT_TRUE(caller->IsCurrent()) << "the caller's context is current again";
    EXPECT_EQ(contexts.GetRenderContext(true, 0, CS()), render);
    EXPECT_EQ(contexts.GetCreatedCount(), 1);
    EXPECT_EQ(contexts.GetRenderContext(true, 9, CS()), render) << "an existing context is answered as it is";
    CFrameBufferContexts unknown(2);
    EXPECT_EQ(unknown.GetRenderContext(true, 9, CS()), nullptr);
    EXPECT_TRUE(caller->IsCurrent());
    caller->DoneCurrent();
}

// Nested users: each restore gives back the context of the matching save,
// in reverse order, per thread; a context deleted meanwhile is not made
// current.
TEST(FrameBufferContexts, SavedContextsComeBackInReverseOrderOnTheirOwnThread)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CFrameBufferContexts contexts(1);
    std::unique_ptr<orvia::EglContext> first = orvia::EglContext::Create(16, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(contexts.RestoreContext()) << "nothing saved";

    contexts.SaveContext(); // none current
    ASSERT_TRUE(first->MakeCurrent());
    contexts.SaveContext(); // first
    ASSERT_TRUE(contexts.SizePBufferContext(0, CS(), false));
    contexts.SaveContext(); // the primary
    contexts.ReleaseCurrent();
    EXPECT_EQ(contexts.GetSavedCount(), 3);

    // Another thread's restore takes none of this thread's saves.
    bool otherRestored = true;
    std::thread other([&] { otherRestored = contexts.RestoreContext(); });
    other.join();
    EXPECT_FALSE(otherRestored);
    EXPECT_EQ(contexts.GetSavedCount(), 3);

    ASSERT_TRUE(contexts.RestoreContext());
    EXPECT_TRUE(contexts.GetPrimary()->IsCurrent());
    ASSERT_TRUE(contexts.RestoreContext());
    EXPECT_TRUE(first->IsCurrent());
    ASSERT_TRUE(contexts.RestoreContext());
    EXPECT_EQ(orvia::EglContext::Current(), nullptr) << "none was current at the first save";
    EXPECT_EQ(contexts.GetSavedCount(), 0);

    ASSERT_TRUE(first->MakeCurrent());
    contexts.SaveContext();
    first.reset();
    EXPECT_FALSE(contexts.RestoreContext()) << "the saved context is gone";
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
}

} // namespace
