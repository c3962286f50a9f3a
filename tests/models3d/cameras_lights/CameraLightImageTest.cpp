// A lit ball seen through the scene's perspective camera, and through the
// right and left eyes of the same camera in a stereo off-screen pass, drawn
// for real through the enable and render passes and compared with
// reference pictures.

#include "CameraLightTestSupport.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "models3d/cameras_lights/QuadricShapes.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using namespace orvia::test::camlight;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kTolerance = 8;

// A lit white ball of radius 0.3 at its node's place.
class BallPrimitive : public orvia::test::TestPrimitive
{
public:
    BallPrimitive() : TestPrimitive(ptype::WavefrontObject) {}
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        static constexpr float kShine[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        gl->Enable(GL_LIGHTING, nullptr);
        gl->Enable(GL_DEPTH_TEST, nullptr);
        gl->DepthMask(GL_TRUE);
        gl->DepthFunc(GL_LESS);
        gl->Enable(GL_NORMALIZE, nullptr);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Disable(GL_BLEND, nullptr);
        gl->Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, kWhite);
        gl->Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kShine);
        gl->Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
        orvia::QuadricShapes::FilledSphere(*gl, 0.3f, 32, 32);
        gl->Disable(GL_LIGHTING, nullptr);
        return true;
    }
};

class LitScene : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    LitScene() : HostGLSurfaceTest(kWidth, kHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready()) {
            return;
        }
        orvia::RegisterCameraAndLightPrimitives();
        m_output.canvasStandard = CS(1920, 1080, 1.0, 25.0f);
        m_scene = std::make_unique<CSceneGraph>(true);
        m_scene->SetDefaultFrameBuffer(&m_output);
        CNode* light = m_scene->GetLightNode(1);
        ASSERT_NE(light, nullptr);
        Key(light, attr::XPosition, 2.0);
        Key(light, attr::YPosition, 2.0);
        Key(light, attr::ZPosition, 1.0);
        Key(light, attr::RGBADiffuse, static_cast<double>(0x40C0FF)); // orange
        light->InvalidateStateCaches();
        CNode* ball = AddNode(*m_scene, new BallPrimitive, QStringLiteral("Ball"));
        ASSERT_NE(ball, nullptr);
        Key(ball, attr::XPosition, 0.0);
        Key(ball, attr::YPosition, 0.0);
        Key(ball, attr::ZPosition, -3.0);
    }
    void TearDown() override
    {
        if (m_scene) {
            m_scene->SetDefaultFrameBuffer(nullptr);
            m_scene.reset();
        }
        UnregisterCameraAndLightPrimitives();
        orvia::SetCurrentContextType(ContextTypeWin);
        HostGLSurfaceTest::TearDown();
    }
    // The output's frame: viewport, cleared colour and depth, the enable
    // pass (camera, then lights) and the render pass.
    void RenderFrame()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kWidth, kHeight);
        gl->ClearColor(0.05f, 0.05f, 0.1f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Enable(GL_DEPTH_TEST, nullptr);
        m_scene->EnableNodes(-1, 0, 0, true);
        m_scene->Render(-1, 0, 0, 0, false);
        gl->Finish();
    }

    CameraViewOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
};

TEST_F(LitScene, BallThroughThePerspectiveCamera)
{
    if (!Ready()) {
        return;
    }
    RenderFrame();
    EXPECT_EQ(m_scene->GetDrawnCount(), 1);
    orvia::test::ExpectSurfaceMatchesReference("models3d/lit_ball_perspective", kTolerance);
}

TEST_F(LitScene, BallThroughEachEyeOfAStereoPass)
{
    if (!Ready()) {
        return;
    }
    auto* camera = dynamic_cast<CCameraPrimitive*>(m_scene->GetCamera());
    ASSERT_NE(camera, nullptr);
    camera->SetInterocularDistance(0.6f);
    camera->SetConvergence(1.0f);
    orvia::SetCurrentContextType(ContextTypePBuf);
    const struct
    {
        uint32_t eyes;
        const char* reference;
    } passes[] = {
        {CCameraPrimitive::kEyeRight, "models3d/lit_ball_right_eye"},
        {CCameraPrimitive::kEyeLeft, "models3d/lit_ball_left_eye"},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.reference);
        m_output.eyes = pass.eyes;
        RenderFrame();
        orvia::test::ExpectSurfaceMatchesReference(pass.reference, kTolerance);
    }
}

} // namespace
