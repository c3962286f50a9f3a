// The camera's settings: the eye offset that follows the field of view, the
// stereo distances, the cached automatic aspect, the backward test and the
// clip planes with the box classification.

#include "CameraLightTestSupport.h"

#include "gl/CS.h"
#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/FrustumPlanes.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/ports/CameraRole.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace attr = orvia::attr;
using namespace orvia::test::camlight;
using orvia::FrustumPlanes;

TEST(CameraSettings, PerspectiveEyeOffsetFollowsTheFieldOfView)
{
    struct Case
    {
        const char* name;
        bool perspective;
        bool before;
        double fieldOfView;
        bool after;
    };
    const Case cases[] = {
        {"45 turns it on", true, false, 45.0, true},
        {"45 within a float's epsilon", true, false, 45.0 + 1e-7, true},
        {"65 turns it off", true, true, 65.0, false},
        {"44.9 leaves it off", true, false, 44.9, false},
        {"50 leaves it on", true, true, 50.0, true},
        {"orthographic at 45", false, false, 45.0, false},
        {"orthographic at 65", false, true, 65.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CCameraPrimitive> camera;
        if (c.perspective) {
            camera = std::make_unique<CPerspectiveCameraPrimitive>();
        } else {
            camera = std::make_unique<COrthographicCameraPrimitive>();
        }
        camera->SetEyeOffset(c.before);
        camera->SetFieldOfView(c.fieldOfView);
        EXPECT_EQ(camera->IsEyeOffset(), c.after);
        EXPECT_DOUBLE_EQ(camera->GetFieldOfView(), c.fieldOfView);
    }
}

TEST(CameraSettings, NewCamerasTakeTheProcessDefaults)
{
    CPerspectiveCameraPrimitive camera;
    EXPECT_TRUE(camera.IsEyeOffset());
    EXPECT_DOUBLE_EQ(camera.GetFieldOfView(), 45.0);
    EXPECT_FLOAT_EQ(camera.GetNearPlane(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFarPlane(), 100.0f);
    EXPECT_FLOAT_EQ(camera.GetStoredAspect(), -1.0f);
    EXPECT_NEAR(camera.GetConvergence(), 30.0, 1e-5);
    EXPECT_NEAR(camera.GetInterocularDistance(), 0.02, 1e-7);
    EXPECT_EQ(camera.GetRenderPassMask(), 4);
    EXPECT_EQ(camera.GetTypeId(), 6);

    const double convergence = CCameraPrimitive::GetDefaultConvergence();
    CCameraPrimitive::SetDefaultConvergence(12.0);
    CPerspectiveCameraPrimitive later;
    CCameraPrimitive::SetDefaultConvergence(convergence);
    EXPECT_NEAR(later.GetConvergence(), 12.0, 1e-5);
    EXPECT_NEAR(camera.GetConvergence(), 30.0, 1e-5) << "an existing camera keeps its own";
}

TEST(CameraSettings, StereoDistancesCarryTheEyeOffset)
{
    CPerspectiveCameraPrimitive camera;
    ASSERT_TRUE(camera.IsEyeOffset());
    camera.SetConvergence(30.0f);
    EXPECT_FLOAT_EQ(camera.GetStoredConvergence(), 31.2f);
    EXPECT_NEAR(camera.GetConvergence(), 30.0, 1e-5);
    camera.SetInterocularDistance(0.02f);
    EXPECT_FLOAT_EQ(camera.GetHalfEyeSeparation(), 0.01f);
    EXPECT_NEAR(camera.GetInterocularDistance(), 0.02, 1e-7);

    camera.SetEyeOffset(false);
    camera.SetConvergence(30.0f);
    EXPECT_FLOAT_EQ(camera.GetStoredConvergence(), 30.0f);
    EXPECT_NEAR(camera.GetConvergence(), 30.0, 1e-6);
}

TEST(CameraSettings, AutomaticAspectIsTakenOnceAndKept)
{
    const CS before = CPerspectiveCameraPrimitive().GetOutputRect();
    CPrimitive::SetDefaultOutputRect(CS(1920, 1080, 1.0, 25.0f));
    CPerspectiveCameraPrimitive camera;
    const orvia::ICameraRole& role = camera;
    EXPECT_NEAR(role.GetAspect(), 1920.0 / 1080.0, 1e-5);
    CPrimitive::SetDefaultOutputRect(CS(720, 576, 16.0 / 15.0, 25.0f));
    EXPECT_NEAR(role.GetAspect(), 1920.0 / 1080.0, 1e-5) << "the first aspect stays";
    EXPECT_NEAR(camera.GetStoredAspect(), 1920.0 / 1080.0, 1e-5);
    camera.SetAspect(-1.0f);
    EXPECT_NEAR(role.GetAspect(), 4.0 / 3.0, 1e-5) << "automatic again: the new output's";
    CPrimitive::SetDefaultOutputRect(before);
}

TEST(CameraSettings, EyeOffsetMatrixStepsBack)
{
    CPerspectiveCameraPrimitive camera;
    double matrix[16];
    camera.GetEyeOffsetMatrix(matrix);
    EXPECT_DOUBLE_EQ(matrix[14], -static_cast<double>(1.2f));
    EXPECT_DOUBLE_EQ(matrix[0], 1.0);
    EXPECT_DOUBLE_EQ(matrix[15], 1.0);
    camera.SetEyeOffset(false);
    camera.GetEyeOffsetMatrix(matrix);
    EXPECT_DOUBLE_EQ(matrix[14], 0.0);
}

class CameraInScene : public orvia::test::SceneTest
{
protected:
    CSceneGraph scene{false};
};

TEST_F(CameraInScene, FacingBackwardNeedsExactlyOneTurnedAxis)
{
    auto* camera = new CPerspectiveCameraPrimitive;
    CNode* node = AddNode(scene, camera, QStringLiteral("Camera"));
    ASSERT_NE(node, nullptr);
    struct Case
    {
        double x;
        double y;
        bool backward;
    };
    const Case cases[] = {
        {90.0, 0.0, false}, {91.0, 0.0, true},   {-91.0, 0.0, true}, {-90.0, 0.0, false},
        {180.0, 180.0, false}, {0.0, 269.9, true}, {0.0, 270.0, false}, {450.0 + 91.0, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y);
        Key(node, attr::XRotation, c.x);
        Key(node, attr::YRotation, c.y);
        node->InvalidateStateCaches();
        EXPECT_EQ(camera->IsFacingBackward(0, 0), c.backward);
    }
    CPerspectiveCameraPrimitive loose;
    EXPECT_FALSE(loose.IsFacingBackward(0, 0)) << "without a node";
}

TEST(FrustumPlanesTest, IdentityMatricesGiveTheUnitCube)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const FrustumPlanes::Planes planes = FrustumPlanes::Extract(identity, identity);
    const float expected[24] = {1, 0, 0, 1, -1, 0, 0, 1, 0, -1, 0, 1, 0, 1, 0, 1, 0, 0, -1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 24; ++i) {
        EXPECT_FLOAT_EQ(planes[static_cast<size_t>(i)], expected[i]) << "element " << i;
    }
}

TEST(FrustumPlanesTest, PlanesAreNormalisedUnlessOfLengthZeroOrOne)
{
    float scaled[4] = {0, 3, 4, 10};
    FrustumPlanes::Normalize(scaled);
    EXPECT_FLOAT_EQ(scaled[1], 0.6f);
    EXPECT_FLOAT_EQ(scaled[2], 0.8f);
    EXPECT_FLOAT_EQ(scaled[3], 2.0f);
    float flat[4] = {0, 0, 0, 5};
    FrustumPlanes::Normalize(flat);
    EXPECT_FLOAT_EQ(flat[3], 5.0f);
}

TEST(FrustumPlanesTest, BoxesAreInsideOutsideOrCrossing)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const FrustumPlanes::Planes cube = FrustumPlanes::Extract(identity, identity);
    struct Case
    {
        const char* name;
        float box[6];
        bool countEvery;
        int expected;
    };
    const Case cases[] = {
        {"inside", {-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f}, true, FrustumPlanes::kInside},
        {"outside to the right", {2, 3, -0.5f, 0.5f, -0.5f, 0.5f}, true, FrustumPlanes::kOutside},
        {"straddling, every corner counted", {0.5f, 1.5f, -0.5f, 0.5f, -0.5f, 0.5f}, true, FrustumPlanes::kCrossing},
        {"straddling, any corner enough", {0.5f, 1.5f, -0.5f, 0.5f, -0.5f, 0.5f}, false, FrustumPlanes::kInside},
        {"outside, any corner enough", {-3, -2, -0.5f, 0.5f, -0.5f, 0.5f}, false, FrustumPlanes::kOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrustumPlanes::ClassifyBox(cube, c.box, identity, c.countEvery), c.expected);
    }
    // The model matrix places the box: moved 3 along x it leaves the cube.
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
    EXPECT_EQ(FrustumPlanes::ClassifyBox(cube, cases[0].box, moved, true), FrustumPlanes::kOutside);
}

} // namespace
