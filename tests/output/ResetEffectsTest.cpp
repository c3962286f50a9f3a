// The reset of a text window on an output: the legacy window is made in the
// document's view, a window that has one hides its scroll bars unless the
// program keeps them, and a window of an old-depth writer moves its position
// keys to the flat depth.

#include "EglTestSupport.h"
#include "OutputTestSupport.h"

#include "gl/CGL.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferTextView;
using orvia::COutputTextWindowHost;
using orvia::CViewAngle;
using orvia::test::FakeSceneOutput;
using orvia::test::OutputScene;

const CS kHD(1920, 1080, 1, 1, 0, 0, 29.97f);

class ResetOnOutput : public orvia::test::EglFixture
{
protected:
    ResetOnOutput() { m_output.canvasStandard = kHD; }

    FakeSceneOutput m_output;
    CFrameBufferTextView m_view{kHD, 1920, 1080, CViewAngle(0, 0, 1920, 1080), false};
    COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
};

TEST_F(ResetOnOutput, MakesTheLegacyWindowInTheDocumentView)
{
    CFrameBufferTextView canvasView{kHD, 1920, 1080, CViewAngle(0, 0, 1920, 1080), false};
    OutputScene onAir(m_output);
    CWindow2D* window = onAir.AddWindow(new CWindow2D);
    window->ResetEffects();
    EXPECT_EQ(window->GetParentView(), nullptr) << "no view for an output the host does not know";

    m_host.AddOutput(m_output, m_view, &canvasView);
    window->ResetEffects();
    EXPECT_EQ(window->GetParentView(), &canvasView);

    CWindow2D withoutNode;
    withoutNode.ResetEffects();
    EXPECT_EQ(withoutNode.GetParentView(), nullptr);
}

TEST_F(ResetOnOutput, HidesTheScrollBarsOfAnExistingWindowUnlessKept)
{
    m_host.AddOutput(m_output, m_view);
    OutputScene onAir(m_output);
    CWindow2D* window = onAir.AddWindow(new CWindow2D(CWindow2D::kCrawl));
    window->ResetEffects();
    ASSERT_EQ(window->GetParentView(), &m_view);
    const struct
    {
        bool keep;
        int32_t shown;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        m_host.SetKeepScrollBars(c.keep);
        window->SetScrollBarShown(true, 1);
        window->SetScrollBarShown(false, 1);
        window->ResetEffects();
        EXPECT_EQ(window->GetScrollBarShown(true), c.shown);
        EXPECT_EQ(window->GetScrollBarShown(false), c.shown);
        EXPECT_EQ(window->GetParentView(), &m_view) << "the legacy window is made once";
    }
}

// Keys of an old-depth writer move along the view's perspective so that the
// window keeps its place on the output; other writers' keys stay.
TEST_F(ResetOnOutput, ConvertsPositionKeysOfOldDepthWriters)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    // A perspective view angle: frustum (-1, 1, -0.5625, 0.5625, 1, 100).
    const double n = 1.0;
    const double f = 100.0;
    const double perspective[16] = {1.0, 0, 0, 0, 0, 1.0 / 0.5625, 0, 0, 0, 0, -(f + n) / (f - n), -1.0,
                                    0, 0, -2.0 * f * n / (f - n), 0};
    CViewAngle angle(0, 0, 1920, 1080);
    angle.SetProjection(perspective);
    CFrameBufferTextView view{kHD, 1920, 1080, angle, false};
    m_host.AddOutput(m_output, view);

    const struct
    {
        const char* writer;
        bool moves;
    } cases[] = {{"Orvia 6.0 (Build 1012)", true}, {"Orvia 6.0 (Build 1031)", false}, {"Orvia 6.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        OutputScene onAir(m_output);
        onAir.scene.SetVersionAndBuild(QString::fromLatin1(c.writer));
        CWindow2D* window = onAir.AddWindow(new CWindow2D, 1.0, 0.5, -5.0);
        window->ResetEffects();
        ASSERT_EQ(window->GetParentView(), &view);
        CAnimationState* state = window->GetOwnerNode()->GetAnimationState(0, 0, true);
        ASSERT_NE(state, nullptr);
        const double x = state->GetAttribute(orvia::attr::XPosition, true);
        const double y = state->GetAttribute(orvia::attr::YPosition, true);
        const double z = state->GetAttribute(orvia::attr::ZPosition, true);
        if (c.moves) {
            EXPECT_NE(z, -5.0);
            // The window's direction from the eye is kept.
            EXPECT_NEAR(x / z, 1.0 / -5.0, 1e-3);
            EXPECT_NEAR(y / z, 0.5 / -5.0, 1e-3);
        } else {
            EXPECT_DOUBLE_EQ(x, 1.0);
            EXPECT_DOUBLE_EQ(y, 0.5);
            EXPECT_DOUBLE_EQ(z, -5.0);
        }
    }
    // A window whose legacy window is made again (in another view) keeps
    // the keys it has: they were moved to the flat depth once.
    {
        OutputScene onAir(m_output);
        onAir.scene.SetVersionAndBuild(QStringLiteral("Orvia 6.0 (Build 1012)"));
        CWindow2D* window = onAir.AddWindow(new CWindow2D, 1.0, 0.5, -5.0);
        ASSERT_TRUE(window->LegacyPositionsInOldDepth());
        window->ResetEffects();
        EXPECT_FALSE(window->LegacyPositionsInOldDepth());
        CAnimationState* state = window->GetOwnerNode()->GetAnimationState(0, 0, true);
        const double once = state->GetAttribute(orvia::attr::ZPosition, true);
        EXPECT_NE(once, -5.0);
        window->SetParentView(nullptr);
        window->ResetEffects();
        ASSERT_EQ(window->GetParentView(), &view);
        state = window->GetOwnerNode()->GetAnimationState(0, 0, true);
        EXPECT_DOUBLE_EQ(state->GetAttribute(orvia::attr::ZPosition, true), once);
    }
    // A scene that does not draw flat windows in front moves nothing.
    {
        OutputScene onAir(m_output);
        onAir.scene.SetVersionAndBuild(QStringLiteral("Orvia 6.0 (Build 1012)"));
        onAir.scene.SetFlatDepth(false);
        CWindow2D* window = onAir.AddWindow(new CWindow2D, 1.0, 0.5, -5.0);
        window->ResetEffects();
        CAnimationState* state = window->GetOwnerNode()->GetAnimationState(0, 0, true);
        EXPECT_DOUBLE_EQ(state->GetAttribute(orvia::attr::ZPosition, true), -5.0);
        EXPECT_TRUE(window->LegacyPositionsInOldDepth());
    }
    // The view's context scope was closed again.
    CGL* gl = GL(ContextTypeCurrent);
    int32_t depth = 0;
    gl->GetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

} // namespace
