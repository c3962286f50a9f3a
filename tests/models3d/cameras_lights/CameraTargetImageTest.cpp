// The camera target drawn for real through the scene's render pass: a ball
// of its own colour (never the black of the background) whose radius is one
// hundredth of its distance from the view angle's eye, drawn only on the
// editing canvas: neither in a pbuffer pass nor while the output runs. The
// shape it covers is compared with a reference picture.

#include "CameraLightTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "models3d/cameras_lights/CameraTarget.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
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

constexpr int kTargetWidth = 160;
constexpr int kTargetHeight = 120;
// A narrow lens, so that a hundredth of the distance covers some pixels.
constexpr double kTargetFieldOfView = 4.0;
constexpr double kTargetDepth = -4.0;
// The shape compared: covered pixels white, the rest black.
constexpr uint32_t kTargetCovered = 0xFFFFFFFFu;
constexpr uint32_t kTargetEmpty = 0x000000FFu;

class CameraTargetImage : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    CameraTargetImage() : HostGLSurfaceTest(kTargetWidth, kTargetHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready()) {
            return;
        }
        orvia::RegisterCameraAndLightPrimitives();
        m_output.canvasStandard = CS(kTargetWidth, kTargetHeight, 1.0, 25.0f);
        m_output.hasViewAngle = true; // the eye at the origin
        m_scene = std::make_unique<CSceneGraph>(true);
        m_scene->SetDefaultFrameBuffer(&m_output);
        auto* camera = dynamic_cast<CCameraPrimitive*>(m_scene->GetCamera());
        ASSERT_NE(camera, nullptr);
        camera->SetFieldOfView(kTargetFieldOfView);
        ASSERT_NE(camera->GetOwnerNode(), nullptr);
        Key(camera->GetOwnerNode(), attr::Focus, kTargetFieldOfView); // the lens the pass draws with
        m_target = new CCameraTarget(camera);
        m_node = AddNode(*m_scene, m_target, QStringLiteral("Cam1-Target"));
        ASSERT_NE(m_node, nullptr);
        camera->LinkTarget(m_target); // as the camera page links a new target
        Key(m_node, attr::XPosition, 0.0);
        Key(m_node, attr::YPosition, 0.0);
        Key(m_node, attr::ZPosition, kTargetDepth);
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
    // The eye the target measures from moves back along z by `back`.
    void MoveEyeBack(double back) { m_output.viewAngle[14] = -back; }
    // One frame drawn and read: the pixels that are not the background.
    orvia::Image RenderFrame()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kTargetWidth, kTargetHeight);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene->EnableNodes(-1, 0, 0, true);
        m_scene->Render(-1, 0, 0, 0, false);
        gl->Finish();
        orvia::Image image;
        std::string error;
        EXPECT_TRUE(orvia::FrameReadback::ReadSurface(&image, &error)) << error;
        return image;
    }
    static int Covered(const orvia::Image& image)
    {
        int covered = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                covered += (image.PixelRGBA(x, y) & 0xFFFFFF00u) != 0 ? 1 : 0;
            }
        }
        return covered;
    }
    static orvia::Image Shape(const orvia::Image& image)
    {
        orvia::Image shape(image.width, image.height);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                shape.SetPixelRGBA(x, y, (image.PixelRGBA(x, y) & 0xFFFFFF00u) != 0 ? kTargetCovered : kTargetEmpty);
            }
        }
        return shape;
    }

    CameraViewOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
    CCameraTarget* m_target = nullptr; // owned by its node
    CNode* m_node = nullptr;
};

TEST_F(CameraTargetImage, ABallOfItsOwnColourWhoseRadiusIsAHundredthOfItsDistance)
{
    if (!Ready()) {
        return;
    }
    const orvia::Image near = RenderFrame();
    const int nearCovered = Covered(near);
    ASSERT_GT(nearCovered, 0) << "the target is drawn";
    EXPECT_LT(nearCovered, kTargetWidth * kTargetHeight / 4);
    orvia::test::ExpectImageMatchesReference(Shape(near), "models3d/camera_target", 0);

    // The eye four units further back: twice the distance, twice the radius.
    MoveEyeBack(-kTargetDepth);
    const int farCovered = Covered(RenderFrame());
    EXPECT_GT(farCovered, nearCovered * 3) << nearCovered << " then " << farCovered;
    EXPECT_LT(farCovered, nearCovered * 5) << nearCovered << " then " << farCovered;
}

TEST_F(CameraTargetImage, NothingIsDrawnInAPbufferOrWhileTheOutputRuns)
{
    if (!Ready()) {
        return;
    }
    ASSERT_GT(Covered(RenderFrame()), 0);
    m_output.outputRunning = true;
    EXPECT_EQ(Covered(RenderFrame()), 0) << "the output runs";
    m_output.outputRunning = false;
    orvia::SetCurrentContextType(ContextTypePBuf);
    EXPECT_EQ(Covered(RenderFrame()), 0) << "a pbuffer pass";
    orvia::SetCurrentContextType(ContextTypeWin);
    EXPECT_GT(Covered(RenderFrame()), 0);
}

} // namespace
