// The measuring of a just-loaded window with advanced text effects in its
// parent view: through the view's frame-buffer object when it has one (the
// binding below comes back), by the layout alone otherwise or off screen, and
// not at all while the output's context cannot be taken (the mark stays for
// the next enable).

#include "EglTestSupport.h"
#include "OutputTestSupport.h"

#include "gl/CGL.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferObject;
using orvia::CFrameBufferTextView;
using orvia::COutputTextWindowHost;
using orvia::CViewAngle;
using orvia::test::FakeSceneOutput;
using orvia::test::OutputScene;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
const CS kCanvas(kWidth, kHeight, 1, 1, 0, 0, 29.97f);

// A view that counts the binds of its frame-buffer object and can refuse the
// output's context.
class CountingView : public CFrameBufferTextView
{
public:
    explicit CountingView(bool offscreen)
        : CFrameBufferTextView(kCanvas, kWidth, kHeight, CViewAngle(0, 0, kWidth, kHeight), offscreen)
    {
    }
    bool MakeFrameBufferCurrent() override { return contextAvailable && CFrameBufferTextView::MakeFrameBufferCurrent(); }
    bool BindFrameBufferObject() override
    {
        ++bindsAsked;
        const bool bound = CFrameBufferTextView::BindFrameBufferObject();
        if (bound) {
            ++binds;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundName);
        }
        return bound;
    }
    void UnbindFrameBufferObject() override
    {
        ++unbinds;
        if (scene)
            modeWhileBound = scene->GetMaskingMode();
        CFrameBufferTextView::UnbindFrameBufferObject();
    }

    bool contextAvailable = true;
    int bindsAsked = 0;
    int binds = 0;
    int unbinds = 0;
    GLint boundName = 0;
    // The scene whose output mode is read when the measuring render is done.
    const CSceneGraph* scene = nullptr;
    int32_t modeWhileBound = -1;
};

class MeasureAfterLoad : public orvia::test::EglFixture
{
protected:
    MeasureAfterLoad() { m_output.canvasStandard = kCanvas; }

    // The GL state of a frame about to be drawn.
    static void StartFrame(CGL& gl)
    {
        gl.Viewport(0, 0, kWidth, kHeight);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Ortho(0.0, kWidth, 0.0, kHeight, -2000.0, 2000.0);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
    }

    FakeSceneOutput m_output;
    COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
};

TEST_F(MeasureAfterLoad, MeasuresOnceWhereTheViewAndOutputAllow)
{
    ORVIA_START_GL_OR_SKIP(kWidth, kHeight);
    const struct
    {
        const char* name;
        bool advancedEffects;
        bool withObject;
        bool offscreen;
        bool contextAvailable;
        bool stillJustLoaded;
        int binds;
    } cases[] = {
        {"through the view's frame-buffer object", true, true, false, true, false, 1},
        {"by the layout without an object", true, false, false, true, false, 0},
        {"by the layout off screen", true, true, true, true, false, 0},
        {"not while the output's context is taken", true, true, false, false, true, 0},
        {"nothing to measure without advanced effects", false, true, false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingView view(c.offscreen);
        view.contextAvailable = c.contextAvailable;
        if (c.withObject) {
            ASSERT_TRUE(view.CreateFrameBufferObject());
        }
        m_host.AddOutput(m_output, view);
        OutputScene onAir(m_output);
        CWindow2D* window = onAir.AddWindow(new CWindow2D, 20.0, 60.0, 1.0);
        window->SetParentView(&view);
        window->SetAdvancedTextFX(c.advancedEffects);
        window->SetJustLoaded(true);

        CGL* gl = GL(ContextTypeCurrent);
        StartFrame(*gl);
        window->MeasureAfterLoad(gl);

        EXPECT_EQ(window->IsJustLoaded(), c.stillJustLoaded);
        EXPECT_EQ(view.binds, c.binds);
        EXPECT_EQ(view.unbinds, c.binds);
        if (c.binds > 0) {
            EXPECT_NE(view.boundName, 0) << "the render went into the view's object";
        }
        if (c.offscreen) {
            EXPECT_EQ(view.bindsAsked, 0) << "off screen the window measures where it draws";
        }
        // Everything the measuring changed is back.
        GLint binding = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
        EXPECT_EQ(binding, 0);
        EXPECT_EQ(CFrameBufferObject::BindingDepth(), 0u);
        int32_t viewport[4] = {0, 0, 0, 0};
        gl->GetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], kWidth);
        EXPECT_EQ(viewport[3], kHeight);
        int32_t depth = 0;
        gl->GetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        gl->GetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        m_host.RemoveOutput(m_output);
    }
}

// The measuring render sets up no legacy stencil masks: a scene in output
// mode 1 is in mode 3 while it runs and in mode 1 again afterwards; other
// modes stay as they are.
TEST_F(MeasureAfterLoad, OutputModeOneIsThreeWhileTheWindowIsMeasured)
{
    ORVIA_START_GL_OR_SKIP(kWidth, kHeight);
    const struct
    {
        int32_t mode;
        int32_t whileMeasured;
    } cases[] = {{1, 3}, {2, 2}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CountingView view(false);
        ASSERT_TRUE(view.CreateFrameBufferObject());
        m_host.AddOutput(m_output, view);
        OutputScene onAir(m_output);
        onAir.scene.SetMaskingMode(c.mode);
        view.scene = &onAir.scene;
        CWindow2D* window = onAir.AddWindow(new CWindow2D, 20.0, 60.0, 1.0);
        window->SetParentView(&view);
        window->SetAdvancedTextFX(true);
        window->SetJustLoaded(true);
        CGL* gl = GL(ContextTypeCurrent);
        StartFrame(*gl);
        window->MeasureAfterLoad(gl);
        EXPECT_EQ(view.binds, 1);
        EXPECT_EQ(view.modeWhileBound, c.whileMeasured);
        EXPECT_EQ(onAir.scene.GetMaskingMode(), c.mode);
        m_host.RemoveOutput(m_output);
    }
}

TEST_F(MeasureAfterLoad, ObjectBindsNestAndGiveTheOneBelowBack)
{
    ORVIA_START_GL_OR_SKIP(kWidth, kHeight);
    CFrameBufferObject outer;
    CFrameBufferObject inner;
    ASSERT_TRUE(outer.CreateWithSize(kWidth, kHeight, CFrameBufferObject::kCanvasFlags));
    ASSERT_TRUE(inner.CreateWithSize(kWidth, kHeight, CFrameBufferObject::kCanvasFlags));
    auto bound = [] {
        GLint name = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return name;
    };
    ASSERT_TRUE(outer.Bind());
    const GLint outerName = bound();
    ASSERT_TRUE(inner.Bind());
    EXPECT_NE(bound(), outerName);
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 2u);
    outer.Unbind();   // not the top of the stack: nothing happens
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 2u);
    inner.Unbind();
    EXPECT_EQ(bound(), outerName);
    outer.Unbind();
    EXPECT_EQ(bound(), 0);
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 0u);

    CFrameBufferObject never;
    EXPECT_FALSE(never.Bind()) << "an object that was never made binds nothing";
    EXPECT_EQ(CFrameBufferObject::BindingDepth(), 0u);
}

} // namespace
