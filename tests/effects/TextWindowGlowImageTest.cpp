// Pictures of the text window's glowing edge on llvmpipe (64 x 64): a text
// window on a scene with the edge attached, drawn by the scene's render
// pass. The glow is offset 10 pixels to the right with an odd number of blur
// passes (the result in the second buffer, the composite in the first); the
// window's transparency shows on the placed picture; a picking pass draws
// the window without its edge.

#include "EffectGLTestSupport.h"

#include "effects/glow/Glow2DWnd.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ReferenceImage.h"
#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "text/window/LayoutTestSupport.h"
#include "text/window/WindowOnScene.h"
#include "text/ports/TextWindowHost.h"
#include "platform/services/ServiceSlot.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::effects::EffectGLTest;

constexpr int kSize = 64;
constexpr int kCameraSurface = 128;
constexpr int kTolerance = 3;

class TextWindowGlowImages : public EffectGLTest
{
protected:
    explicit TextWindowGlowImages(int surface = kSize) : EffectGLTest(surface), surface(surface) {}
    void SetUp() override
    {
        EffectGLTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        on = std::make_unique<orvia::test::WindowOnScene<>>(new CWindow2D, output);
        ASSERT_GE(on->link, 0);
        window = on->window;
        window->LegacyWindow().Resize({0, 0, kSize, kSize});
        window->LegacyWindow().DLObject().AddWideText(QStringLiteral("Hi"));
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        data.Layout();
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() == 0) {
                window->CacheChar(static_cast<CMyCharObj*>(element.get()));
            }
        }
        window->SetWindowRect({0, 0, kSize, kSize});
        window->SetSize(kSize, kSize);
        window->SetScissor({0, 0, kSize, kSize});
        window->SetViewport({0, 0, kSize, kSize});
        window->SetProjectionRect({0.0f, 0.0f, float(kSize), float(kSize)});

        auto edge = std::make_unique<CGlow2DWnd>(window);
        ASSERT_TRUE(edge->Initialize());
        this->edge = edge.get();
        edge->SetOffset(10.0f, 0.0f);
        edge->SetBlurSteps(3);
        for (auto corner : {CGlow2DWnd::kBottomLeft, CGlow2DWnd::kTopLeft, CGlow2DWnd::kTopRight,
                            CGlow2DWnd::kBottomRight}) {
            edge->SetCornerColour(corner, {1.0f, 0.5f, 0.0f, 1.0f});
        }
        edge->SetStrength(1.6f);
        window->InsertObjectEffect(std::move(edge), -1);
    }
    void TearDown() override
    {
        on.reset();
        EffectGLTest::TearDown();
        orvia::SetCurrentContextType(0);
    }
    // One frame of the scene over a dark blue background.
    void DrawFrame()
    {
        glViewport(0, 0, surface, surface);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (perspective) {
            // The scene camera: 0.5 units wide at 1 in front of it.
            glFrustum(-0.25, 0.25, -0.25, 0.25, 1.0, 10.0);
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        // The window's text is lit by the primitive's draw: a full ambient
        // light shows its own colour.
        const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        on->scene.Render(-1, 0, 0, 0, false);
        glFinish();
    }

    orvia::test::FakeSceneOutput output;
    std::unique_ptr<orvia::test::WindowOnScene<>> on;
    CWindow2D* window = nullptr;
    CGlow2DWnd* edge = nullptr;
    const int surface;
    bool perspective = false;
};

TEST_F(TextWindowGlowImages, OffsetEdgeAfterOddBlurSteps)
{
    DrawFrame();
    EXPECT_EQ(edge->GetWidth(), kSize);
    EXPECT_EQ(edge->GetHeight(), kSize);
    EXPECT_EQ(CGlow2DWnd::ResultBuffer(edge->BlurPassCount()), 2);
    orvia::test::ExpectSurfaceMatchesReference("effects/edge-border-offset-10-steps-3", kTolerance);
    // The window draws with its own transparency again after the capture.
    EXPECT_TRUE(window->GetOpacityFromTransparency());
}

// An edge drawn first in one context (the canvas's) draws the same in
// another (an output's): its frame-buffer objects are made again there, also
// after the output let go of the effect's resources.
TEST_F(TextWindowGlowImages, AnEdgeDrawnInOneContextDrawsTheSameInAnother)
{
    DrawFrame();
    orvia::EglContext* canvas = orvia::EglContext::Current();
    ASSERT_NE(canvas, nullptr);
    orvia::test::LogCapture log;
    std::string error;
    std::unique_ptr<orvia::EglContext> other = orvia::EglContext::Create(kSize, kSize, {}, &error);
    ASSERT_NE(other, nullptr) << error;
    ASSERT_TRUE(other->MakeCurrent());
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "after the output let go of the effect's resources" : "its first draw there");
        if (released) {
            window->ReleaseEffectResources();
        }
        DrawFrame();
        orvia::test::ExpectSurfaceMatchesReference("effects/edge-border-offset-10-steps-3", kTolerance);
    }
    // Its buffers were made in the other context, at its first draw there
    // and again after the release (a driver need not share frame-buffer
    // objects between contexts, so the picture alone cannot tell).
    const std::vector<std::string> lines = log.Lines("FBO");
    for (const char* buffer : {"Glow2DWnd - 1", "Glow2DWnd - 2", "Glow2DWnd - Primary"}) {
        EXPECT_EQ(orvia::test::effects::BuffersMadeIn(lines, buffer, other.get()), 2u) << buffer;
    }
    window->ReleaseEffectResources();
    other->DoneCurrent();
    ASSERT_TRUE(canvas->MakeCurrent());
}

TEST_F(TextWindowGlowImages, TransparencyShowsOnThePlacedPicture)
{
    ASSERT_TRUE(on->node->SetKeyFrame(orvia::attr::Transparency, 0, 60.0, 0, 0, nullptr, false));
    DrawFrame();
    orvia::test::ExpectSurfaceMatchesReference("effects/edge-border-transparency-60", kTolerance);
}

TEST_F(TextWindowGlowImages, PickingDrawsTheWindowWithoutItsEdge)
{
    DrawFrame();
    GLuint hits[64] = {};
    glSelectBuffer(64, hits);
    glRenderMode(GL_SELECT);
    DrawFrame();
    glRenderMode(GL_RENDER);
    // Nothing of the edge's capture is left behind on the window.
    EXPECT_TRUE(window->GetOpacityFromTransparency());
    EXPECT_FALSE(window->GetUseSceneCamera());
}

// Under the scene camera (128 x 128): the 64 x 64 window is laid out by a
// view, placed by its node 2 units in front of the camera with its top left
// in the middle and turned 30 degrees about z. The edge takes the window
// flat and unrotated (where its flat layout puts it: the bottom right
// quarter) and shows its picture turned with the window, over the text
// drawn again in 3D.
class SceneCameraHost : public orvia::ITextWindowHost
{
public:
    explicit SceneCameraHost(orvia::ITextLayoutView& view) : m_view(view) {}
    int32_t OutputWidth(const CPrimitive&) const override { return kCameraSurface; }
    double PixelAspect(const CPrimitive*) const override { return 1.0; }
    bool IsScenePlaying(const CPrimitive&) const override { return false; }
    orvia::ITextLayoutView* LayoutView(const CPrimitive&) const override { return &m_view; }

private:
    orvia::ITextLayoutView& m_view;
};

class TextWindowGlowSceneCamera : public TextWindowGlowImages
{
protected:
    TextWindowGlowSceneCamera() : TextWindowGlowImages(kCameraSurface) {}
    void SetUp() override
    {
        CPrimitive::SetDefaultOutputRect(kOutput);
        TextWindowGlowImages::SetUp();
        if (HasFatalFailure() || IsSkipped()) {
            return;
        }
        view.offscreen = true;
        perspective = true;
        const std::pair<int32_t, double> keys[] = {
            {orvia::attr::ZPosition, -2.0},
            {orvia::attr::ZRotation, 30.0},
        };
        for (const auto& [id, value] : keys) {
            ASSERT_TRUE(on->node->SetKeyFrame(id, 0, value, 0, 0, nullptr, false));
        }
    }
    void TearDown() override
    {
        TextWindowGlowImages::TearDown();
        CPrimitive::SetDefaultOutputRect(CS());
    }
    const CS kOutput{kCameraSurface, kCameraSurface, 1, 1, 0, 0, 25.0f};
    orvia::test::FakeLayoutView view{kOutput};
    SceneCameraHost host{view};
    orvia::ScopedService<orvia::ITextWindowHost> installed{&host};
};

TEST_F(TextWindowGlowSceneCamera, TurnedWithTheWindow)
{
    window->SetUseSceneCamera(true);
    DrawFrame();
    orvia::test::ExpectSurfaceMatchesReference("effects/edge-border-scene-camera-turned", kTolerance);
    // The window keeps its scene camera and its turn after the capture.
    EXPECT_TRUE(window->GetUseSceneCamera());
    double turn = 0.0;
    ASSERT_TRUE(on->node->GetAttributeAt(orvia::attr::ZRotation, &turn, 0, 0));
    EXPECT_EQ(turn, 30.0);
}

} // namespace
