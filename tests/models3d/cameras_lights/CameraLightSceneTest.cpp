// A message with its camera and lights, through the application's
// registrations: a new scene's default content is stored and read back
// byte for byte, and a damaged light in a message stops the load.

#include "CameraLightTestSupport.h"

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/cameras_lights/GlobalLightPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/PositionalLightPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using namespace orvia::test::camlight;

class CameraLightMessage : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterCameraAndLightPrimitives();
    }
    void TearDown() override
    {
        for (int32_t type : {ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                             ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight,
                             ptype::PositionalLight, ptype::SpotLight, ptype::ColladaDirectionalLight,
                             ptype::ColladaSpotLight}) {
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, nullptr);
        }
        SceneTest::TearDown();
    }
    static Bytes StoreMessage(CSceneGraph& scene)
    {
        return Store([&scene](CArchive& ar) { scene.SerializeMessage(ar); });
    }

    EmptySections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
};

TEST_F(CameraLightMessage, NewMessageHasItsCameraAndLights)
{
    CSceneGraph scene(true);
    auto* camera = dynamic_cast<CPerspectiveCameraPrimitive*>(scene.GetCamera());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetOwnerNode()->GetNodeName(), QStringLiteral("Camera"));
    auto* global = dynamic_cast<CGlobalLightPrimitive*>(scene.GetGlobalLight());
    ASSERT_NE(global, nullptr);
    CNode* lightNode = scene.GetLightNode(1);
    ASSERT_NE(lightNode, nullptr);
    EXPECT_EQ(lightNode->GetNodeName(), QStringLiteral("Light 1"));
    auto* light = dynamic_cast<CPositionalLightPrimitive*>(lightNode->GetPrimitive());
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->IsVisible());
    EXPECT_EQ(scene.GetLightCount(), 1);
    // Default keys: the camera's field of view, the light's place and colour.
    CAnimationState* cameraState = camera->GetOwnerNode()->GetAnimationState(0, 0);
    ASSERT_NE(cameraState, nullptr);
    EXPECT_DOUBLE_EQ(cameraState->GetAttribute(attr::Focus, true), 45.0);
    CAnimationState* lightState = lightNode->GetAnimationState(0, 0);
    ASSERT_NE(lightState, nullptr);
    EXPECT_DOUBLE_EQ(lightState->GetAttribute(attr::ZPosition, true), 1.14);
    EXPECT_DOUBLE_EQ(lightState->GetAttribute(attr::RGBADiffuse, true), static_cast<double>(0xFFFFFF));
}

TEST_F(CameraLightMessage, StoredMessageReadsBackByteForByte)
{
    CSceneGraph scene(true);
    auto* camera = dynamic_cast<CPerspectiveCameraPrimitive*>(scene.GetCamera());
    ASSERT_NE(camera, nullptr);
    camera->SetNearPlane(0.25f);
    const Bytes bytes = StoreMessage(scene);

    CSceneGraph loaded(false);
    ASSERT_EQ(Load(bytes, [&loaded](CArchive& ar) { loaded.LoadScene(ar, -1); }), -1);
    auto* loadedCamera = dynamic_cast<CPerspectiveCameraPrimitive*>(loaded.GetCamera());
    ASSERT_NE(loadedCamera, nullptr);
    EXPECT_FLOAT_EQ(loadedCamera->GetNearPlane(), 0.25f);
    EXPECT_TRUE(loadedCamera->IsFieldOfViewFixed());
    EXPECT_NE(dynamic_cast<CGlobalLightPrimitive*>(loaded.GetGlobalLight()), nullptr);
    ASSERT_NE(loaded.GetLightNode(1), nullptr);
    EXPECT_FALSE(loaded.GetLightNode(1)->GetPrimitive()->IsVisible());
    EXPECT_EQ(loaded.GetLightCount(), 1);
    // Read back and stored again, the message reads back to the same bytes.
    const Bytes stored = StoreMessage(loaded);
    CSceneGraph again(false);
    ASSERT_EQ(Load(stored, [&again](CArchive& ar) { again.LoadScene(ar, -1); }), -1);
    EXPECT_EQ(StoreMessage(again), stored);
}

TEST_F(CameraLightMessage, LightNumberOutsideTheSlotsStopsTheLoad)
{
    CSceneGraph scene(true);
    const Bytes bytes = StoreMessage(scene);
    // The light record of "Light 1": kind 2, number 1, on, visible 0, linked.
    const Bytes record = RecordWriter().I32(1).I32(2).I32(1).I32(1).I32(0).I32(1).bytes;
    const auto at = std::search(bytes.begin(), bytes.end(), record.begin(), record.end());
    ASSERT_NE(at, bytes.end());
    Bytes damaged = bytes;
    damaged[static_cast<size_t>(at - bytes.begin()) + 8] = 9;
    CSceneGraph loaded(false);
    EXPECT_EQ(Load(damaged, [&loaded](CArchive& ar) { loaded.LoadScene(ar, -1); }), CArchiveException::badSchema);
    EXPECT_EQ(loaded.GetLightNode(1), nullptr);
}

} // namespace
