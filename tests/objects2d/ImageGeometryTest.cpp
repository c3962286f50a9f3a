// Where a 2D image stands on the screen, on a real GL (EGL on llvmpipe):
// its projected corners, the move of its node so that it fills part of the
// viewport, and its extents in the scene background's raster.

#include "ImagePrimitiveSupport.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/CameraEyeOffset.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

namespace attr = orvia::attr;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The output view angle's matrix: the identity.
constexpr double kEye[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A scene camera: the camera part the images use, with the projection the
// test sets and the eye offset off unless a test turns it on.
class TestCamera : public CPrimitive, public orvia::CameraEyeOffset
{
public:
    TestCamera()
    {
        SetTypeId(orvia::ptype::PerspectiveCamera);
        SetRenderPassMask(orvia::ptype::kMaskCamera);
    }
};

class ImageGeometry : public orvia::test::HostGLSurfaceTest<>
{
protected:
    ImageGeometry() : HostGLSurfaceTest(kWidth, kHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        m_gl = GL(ContextTypeCurrent);
        m_gl->Viewport(0, 0, kWidth, kHeight);
        m_gl->MatrixMode(GL_PROJECTION);
        m_gl->LoadIdentity();
        m_gl->Perspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
        m_gl->GetDoublev(GL_PROJECTION_MATRIX, m_projection);
        m_gl->MatrixMode(GL_MODELVIEW);
        m_gl->LoadIdentity();

        for (int i = 0; i < 16; ++i)
            m_output.viewAngle[i] = kEye[i];
        m_output.hasViewAngle = true;
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_image = new C2DObjectPrimitive();
        m_image->SetPixelAspect(1.0);
        m_node = new CNode(m_image, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        // The image stands 2 units in front of the camera.
        ASSERT_TRUE(m_node->SetKeyFrame(attr::ZPosition, 0, -2.0, 0, 0, nullptr, false));
        // A 320 x 180 picture: half the viewport's width and height.
        m_image->m_nTexId = 1;
        m_image->SetDisplaySize(kWidth / 2, kHeight / 2);
        ASSERT_TRUE(m_image->UpdateGeometry());
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        HostGLSurfaceTest::TearDown();
    }

    // A camera for the scene, with the test's projection.
    TestCamera* AddCamera()
    {
        auto* camera = new TestCamera();
        camera->SetProjectionMatrix(m_projection);
        EXPECT_GE(m_scene.AddLink(new CNode(camera, &m_scene, true), nullptr, -1, true), 0);
        EXPECT_EQ(m_scene.GetCamera(), camera);
        return camera;
    }

    // The image's corners in window pixels, y from the bottom.
    bool Corners(double x[4], double y[4])
    {
        const int32_t viewport[4] = {0, 0, kWidth, kHeight};
        double z[4];
        m_gl->MatrixMode(GL_MODELVIEW);
        m_gl->PushMatrix();
        const bool ok = m_image->GetScreenPosition(m_image->GetCurrentFrame(), 0, x, y, z, true, m_projection,
                                                   viewport);
        m_gl->PopMatrix();
        return ok;
    }

    CGL* m_gl = nullptr;
    double m_projection[16] = {};
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    C2DObjectPrimitive* m_image = nullptr;
};

TEST_F(ImageGeometry, CornersProjectToTheDisplaySizeAroundTheCentre)
{
    double x[4], y[4];
    ASSERT_TRUE(Corners(x, y));
    // Bottom-left, bottom-right, top-right, top-left.
    const double expectedX[4] = {160, 480, 480, 160};
    const double expectedY[4] = {90, 90, 270, 270};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(x[i], expectedX[i], 0.5) << i;
        EXPECT_NEAR(y[i], expectedY[i], 0.5) << i;
    }
    // Without the output's view the corners are unknown.
    m_output.hasViewAngle = false;
    EXPECT_FALSE(Corners(x, y));
}

TEST_F(ImageGeometry, SizeAndPositionNDCFillsThePartOfTheViewport)
{
    AddCamera();
    // The image's own extra scale is taken into account.
    m_image->m_dScaleX = 2.0;

    // A quarter of the width and half of the height, from (0.5, 0.25) of
    // the viewport measured from the top left.
    ASSERT_TRUE(m_image->SetSizeAndPositionNDC(0.5, 0.25, 0.25, 0.5));
    double x[4], y[4];
    ASSERT_TRUE(Corners(x, y));
    const double left = 0.5 * kWidth;
    const double right = left + 0.25 * kWidth;
    const double top = kHeight - 0.25 * kHeight;
    const double bottom = top - 0.5 * kHeight;
    EXPECT_NEAR(x[3], left, 0.5);
    EXPECT_NEAR(y[3], top, 0.5);
    EXPECT_NEAR(x[1], right, 0.5);
    EXPECT_NEAR(y[1], bottom, 0.5);
}

TEST_F(ImageGeometry, SizeAndPositionNDCSeesThroughTheCamerasFocus)
{
    TestCamera* camera = AddCamera();
    // The operator keyed a wider view than the projection the camera holds.
    ASSERT_TRUE(camera->GetOwnerNode()->SetKeyFrame(attr::Focus, 0, 90.0, 0, 0, nullptr, false));
    ASSERT_TRUE(m_image->SetSizeAndPositionNDC(0.25, 0.25, 0.5, 0.5));
    EXPECT_DOUBLE_EQ(camera->GetFieldOfView(), 90.0);
    // Seen through the camera's view the image fills the part asked for.
    camera->GetProjectionMatrix(m_projection);
    EXPECT_NEAR(m_projection[5], 1.0, 1e-12);
    double x[4], y[4];
    ASSERT_TRUE(Corners(x, y));
    EXPECT_NEAR(x[3], 0.25 * kWidth, 0.5);
    EXPECT_NEAR(y[3], 0.75 * kHeight, 0.5);
    EXPECT_NEAR(x[1], 0.75 * kWidth, 0.5);
    EXPECT_NEAR(y[1], 0.25 * kHeight, 0.5);
}

TEST_F(ImageGeometry, SizeAndPositionNDCOfAnEmptyQuadKeysNothing)
{
    m_image->SetDisplaySize(0, 0);
    m_image->UpdateGeometry();
    EXPECT_FALSE(m_image->SetSizeAndPositionNDC(0.0, 0.0, 1.0, 1.0));
    CTransformation* transformation = m_node->GetActiveTransformation();
    EXPECT_TRUE(!transformation || !transformation->HasKeyTrack(attr::XScale));
}

TEST_F(ImageGeometry, ProjectedExtentsNeedTheBackgroundAndTheCamera)
{
    orvia::test::BackgroundDocument document;
    m_image->SetPixelAspect(0.9);
    float extents[6] = {};
    EXPECT_FALSE(m_image->GetProjectedExtents(extents));

    TestCamera* camera = AddCamera();
    EXPECT_FALSE(m_image->GetProjectedExtents(extents));

    document.hasBackground = true;
    document.background.width = kWidth;
    document.background.height = kHeight;
    ASSERT_TRUE(m_image->GetProjectedExtents(extents));
    ASSERT_FALSE(document.askedFor.empty());
    EXPECT_EQ(document.askedFor.back(), &m_scene);
    // Half the raster at a depth of 2 under a 45 degree view is tan(22.5)
    // units high; the width follows the raster's aspect and the pixel aspect.
    const double h = 2.0 * std::tan(22.5 * M_PI / 180.0);
    const double w = h * kWidth / kHeight;
    EXPECT_NEAR(extents[0], -w * 0.9 / 2, 1e-4);
    EXPECT_NEAR(extents[1], w * 0.9 / 2, 1e-4);
    EXPECT_NEAR(extents[2], -h / 2, 1e-4);
    EXPECT_NEAR(extents[3], h / 2, 1e-4);
    EXPECT_FLOAT_EQ(extents[4], 0.005f);

    // With the eye stepped back 1.2 units the image stands at a depth of 3.2.
    camera->SetEyeOffset(true);
    ASSERT_TRUE(m_image->GetProjectedExtents(extents));
    EXPECT_NEAR(extents[3], h / 2 * 1.6, 1e-4);
    // A pixel ratio of 2 doubles the raster's width: the image's pixels
    // cover half as much of it.
    document.background.aspectNumerator = 1;
    document.background.aspectDenominator = 2;
    ASSERT_TRUE(m_image->GetProjectedExtents(extents));
    EXPECT_NEAR(extents[1], w * 0.9 / 2 * 1.6 / 2, 1e-4);
}

TEST_F(ImageGeometry, QuadIsSizedAtTwoUnitsInFrontOfTheCameraEye)
{
    // Half the viewport's height at a depth of 2 under a 45 degree view.
    const double atDepthTwo = 2.0 * std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(m_image->m_dQuadHeight, atDepthTwo, 1e-4);
    TestCamera* camera = AddCamera();
    ASSERT_TRUE(m_image->UpdateGeometry());
    EXPECT_NEAR(m_image->m_dQuadHeight, atDepthTwo, 1e-4);
    // The eye 1.2 units back: the image covers its pixels at a depth of 3.2.
    camera->SetEyeOffset(true);
    ASSERT_TRUE(m_image->UpdateGeometry());
    EXPECT_NEAR(m_image->m_dQuadHeight, atDepthTwo * 1.6, 1e-4);
    // The modelview matrix is left as it was.
    double model[16];
    m_gl->GetDoublev(GL_MODELVIEW_MATRIX, model);
    EXPECT_DOUBLE_EQ(model[14], 0.0);
}

// A camera primitive on a node of its own scene, with a 45 degree view.
struct FocusCamera
{
    FocusCamera()
    {
        camera = new TestCamera();
        double projection[16];
        orvia::CameraEyeOffset::PerspectiveMatrix(45.0, 2.0, 0.1, 100.0, projection);
        camera->SetProjectionMatrix(projection);
        node = new CNode(camera, &scene, true);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    }
    CSceneGraph scene{false};
    TestCamera* camera = nullptr;
    CNode* node = nullptr;
};

TEST(CameraEyeOffset, FieldOfViewFollowsFocusUnlessFixed)
{
    struct Case
    {
        const char* what;
        bool onNode;
        bool fixed;
        double focus;
        double expectedView;
        double expectedFocal; // projection[5]
    };
    const double focal45 = 1.0 / std::tan(22.5 * M_PI / 180.0);
    const Case cases[] = {
        {"taken from the keyed Focus", true, false, 90.0, 90.0, 1.0},
        {"fixed: the keyed Focus is left alone", true, true, 90.0, 45.0, focal45},
        {"no node: nothing to take", false, false, 90.0, 45.0, focal45},
        {"a Focus of 0 is kept but cannot re-focus", true, false, 0.0, 0.0, focal45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusCamera f;
        f.camera->SetFieldOfViewFixed(c.fixed);
        ASSERT_TRUE(f.node->SetKeyFrame(attr::Focus, 0, c.focus, 0, 0, nullptr, false));
        TestCamera* camera = f.camera;
        std::unique_ptr<TestCamera> loose;
        if (!c.onNode) {
            loose = std::make_unique<TestCamera>();
            double projection[16];
            f.camera->GetProjectionMatrix(projection);
            loose->SetProjectionMatrix(projection);
            camera = loose.get();
        }
        orvia::test::RecordingGL gl;
        camera->ApplyEyeOffset(&gl);
        EXPECT_DOUBLE_EQ(camera->GetFieldOfView(), c.expectedView);
        double m[16];
        camera->GetProjectionMatrix(m);
        EXPECT_NEAR(m[5], c.expectedFocal, 1e-12);
        EXPECT_NEAR(m[5] / m[0], 2.0, 1e-12) << "the aspect is kept";
        EXPECT_TRUE(gl.Calls().empty()) << "eye offset off: no translation";
    }
}

TEST(CameraEyeOffset, OrthographicProjectionIsNotRefocused)
{
    orvia::CameraEyeOffset eye;
    const double ortho[16] = {0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.001, 0, 0, 0, -1, 1};
    eye.SetProjectionMatrix(ortho);
    eye.SetFieldOfView(30.0);
    EXPECT_DOUBLE_EQ(eye.GetFieldOfView(), 30.0);
    double m[16];
    eye.GetProjectionMatrix(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(m[i], ortho[i]) << i;
}

TEST(CameraEyeOffset, MatrixAndTranslationAgree)
{
    orvia::CameraEyeOffset eye;
    double m[16];
    eye.GetEyeOffsetMatrix(m);
    EXPECT_DOUBLE_EQ(m[14], 0.0);
    EXPECT_DOUBLE_EQ(m[0] * m[5] * m[10] * m[15], 1.0);
    eye.SetEyeOffset(true);
    eye.GetEyeOffsetMatrix(m);
    EXPECT_DOUBLE_EQ(m[14], -1.2);
    orvia::test::RecordingGL gl;
    eye.ApplyEyeOffset(&gl);
    eye.SetEyeOffset(false);
    eye.ApplyEyeOffset(&gl);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>{"Translatef(0, 0, -1.2)"});
}

} // namespace
