// The render contexts of a frame buffer: one per standard raster, kept while
// the raster stays, the alternate one while the primary serves a play, and
// the refusal of an unknown standard.

#include "gl/DualGL.h"
#include "gl/PBufferContext.h"
#include "output/render/FrameBufferContexts.h"
#include "platform/gl/EglContext.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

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

} // namespace
