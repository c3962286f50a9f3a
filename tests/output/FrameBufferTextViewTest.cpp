// The output's text view as the view a window applies around work that needs
// a context: it takes the output's render context when the thread holds
// another one, applies its projection, and gives both back afterwards.

#include "EglTestSupport.h"

#include "gl/CGL.h"
#include "output/FrameBufferTextView.h"
#include "output/ViewAngle.h"
#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferTextView;
using orvia::CViewAngle;
using orvia::EglContext;

const CS kCanvas(320, 180, 1, 1, 0, 0, 29.97f);

class FrameBufferTextViewScope : public orvia::test::EglFixture
{
protected:
    static int32_t StackDepth()
    {
        int32_t depth = 0;
        GL(ContextTypeCurrent)->GetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        return depth;
    }
};

TEST_F(FrameBufferTextViewScope, TakesTheOutputsContextAndGivesTheCallersBack)
{
    ORVIA_START_GL_OR_SKIP(32, 32);
    std::string error;
    std::unique_ptr<EglContext> outputContext = EglContext::Create(32, 32, {}, &error);
    ASSERT_NE(outputContext, nullptr) << error;
    // The view angle's projection as a drawing read it back (here one over
    // the raster's pixels).
    CViewAngle angle(0, 0, 320, 180);
    const double pixels[16] = {2.0 / 320.0, 0, 0, 0, 0, 2.0 / 180.0, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    angle.SetProjection(pixels);
    CFrameBufferTextView view{kCanvas, 320, 180, angle, false};
    view.SetRenderContext(outputContext.get());

    view.ApplyViewAngle(true);
    EXPECT_TRUE(outputContext->IsCurrent());
    EXPECT_EQ(StackDepth(), 2) << "the view's projection is pushed in the output's context";
    double projection[16] = {};
    GL(ContextTypeCurrent)->GetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(static_cast<float>(projection[0]), static_cast<float>(2.0 / 320.0));
    view.ApplyViewAngle(false);
    EXPECT_TRUE(m_context->IsCurrent()) << "the caller's context is current again";
    ASSERT_TRUE(outputContext->MakeCurrent());
    EXPECT_EQ(StackDepth(), 1) << "and the output's projection was popped";

    // Already in the output's context: nothing changes hands.
    view.ApplyViewAngle(true);
    view.ApplyViewAngle(false);
    EXPECT_TRUE(outputContext->IsCurrent());
    EXPECT_EQ(StackDepth(), 1);

    // A release without an apply pops nothing.
    view.ApplyViewAngle(false);
    EXPECT_EQ(StackDepth(), 1);

    // Measuring: the output's context is taken and restored after a view's use.
    ASSERT_TRUE(m_context->MakeCurrent());
    EXPECT_TRUE(view.MakeFrameBufferCurrent());
    EXPECT_TRUE(outputContext->IsCurrent());
    outputContext->DoneCurrent();
    view.RestoreFrameBufferContext();
    EXPECT_TRUE(outputContext->IsCurrent());
    outputContext->DoneCurrent();
    ASSERT_TRUE(m_context->MakeCurrent());
}

TEST_F(FrameBufferTextViewScope, WithoutARenderContextWorksInTheCallersContext)
{
    ORVIA_START_GL_OR_SKIP(32, 32);
    CFrameBufferTextView view{kCanvas, 320, 180, CViewAngle(0, 0, 320, 180), false};
    int redraws = 0;
    view.SetRedrawHandler([&] { ++redraws; });
    EXPECT_TRUE(view.MakeFrameBufferCurrent());
    view.ApplyViewAngle(true);
    EXPECT_TRUE(m_context->IsCurrent());
    EXPECT_EQ(StackDepth(), 2);
    view.ApplyViewAngle(false);
    EXPECT_EQ(StackDepth(), 1);
    EXPECT_FALSE(view.BindFrameBufferObject()) << "no object was made";
    view.Invalidate();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(view.GetInvalidateCount(), 1);
}

} // namespace
