// A new message's default content with the real camera and lights: the
// recognition of a scene that holds nothing else, the walk over the lights
// by kind, the default cameras, and the global light's refresh, which makes
// the scene take its settings from the light again.

#include "CameraLightTestSupport.h"

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;

class DefaultContent : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterCameraAndLightPrimitives();
    }
    void TearDown() override
    {
        CSceneGraph::SetDefaultTextInNewMessages(false);
        for (int32_t type : {ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                             ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight,
                             ptype::PositionalLight, ptype::SpotLight, ptype::ColladaDirectionalLight,
                             ptype::ColladaSpotLight}) {
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, nullptr);
        }
        SceneTest::TearDown();
    }
    static void AddText(CSceneGraph& scene, const char* name)
    {
        ASSERT_GE(scene.AddLink(orvia::test::MakeNode(0, QString::fromLatin1(name), &scene), nullptr, -1, true), 0);
    }
};

TEST_F(DefaultContent, OnlyTheUntouchedContentOfANewMessageCounts)
{
    struct Case
    {
        const char* name;
        bool withOutput;
        bool textPreference;
        std::function<void(CSceneGraph&)> change;
        bool defaultOnly;
    };
    const Case cases[] = {
        {"new message", false, false, [](CSceneGraph&) {}, true},
        {"new message on an output", true, false, [](CSceneGraph&) {}, true},
        {"text object without output", false, false, [](CSceneGraph& s) { AddText(s, "2D Text 1"); }, true},
        {"text object, preference off", true, false, [](CSceneGraph& s) { AddText(s, "2D Text 1"); }, false},
        {"text object, preference on", true, true, [](CSceneGraph& s) { AddText(s, "2D Text 1"); }, true},
        {"preference on, no text object", true, true, [](CSceneGraph&) {}, false},
        {"another name", false, false, [](CSceneGraph& s) { AddText(s, "Headline"); }, false},
        {"animated camera",
         false,
         false,
         [](CSceneGraph& s) {
             s.GetReferenceNode()->GetActiveTransformation()->SetKey(attr::XPosition, 20, 3.0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneGraph::SetDefaultTextInNewMessages(c.textPreference);
        orvia::test::FakeSceneOutput output;
        CSceneGraph scene(true);
        if (c.withOutput) {
            scene.SetDefaultFrameBuffer(&output);
        }
        c.change(scene);
        EXPECT_EQ(scene.IsDefaultContentOnly(), c.defaultOnly);
        scene.SetDefaultFrameBuffer(nullptr);
    }
}

TEST_F(DefaultContent, LightsAreWalkedInSlotOrderByKind)
{
    CSceneGraph scene(true);
    CNode* global = scene.GetLightNode(0);
    CNode* light1 = scene.GetLightNode(1);
    ASSERT_NE(global, nullptr);
    ASSERT_NE(light1, nullptr);
    CNode* light3 = scene.GetOrCreateLight(3);
    ASSERT_NE(light3, nullptr);
    ASSERT_GE(scene.AddLink(light3, nullptr, -1, true), 0);
    EXPECT_EQ(scene.GetOrCreateLight(0), global) << "the global light is not made twice";

    EXPECT_EQ(scene.GetNextLight(nullptr, -1), global);
    EXPECT_EQ(scene.GetNextLight(global, -1), light1);
    EXPECT_EQ(scene.GetNextLight(light1, -1), light3);
    EXPECT_EQ(scene.GetNextLight(light3, -1), nullptr);
    EXPECT_EQ(scene.GetNextLight(nullptr, 2), light1);
    EXPECT_EQ(scene.GetNextLight(light1, 2), light3);
    EXPECT_EQ(scene.GetNextLight(nullptr, 0), global);
    EXPECT_EQ(scene.GetNextLight(global, 0), nullptr);
    EXPECT_EQ(scene.GetNextLight(nullptr, 3), nullptr);
    EXPECT_EQ(scene.GetNextLight(scene.GetReferenceNode(), -1), nullptr) << "a node without a slot";
}

TEST_F(DefaultContent, DefaultCamerasByKind)
{
    CSceneGraph scene(false);
    struct Case
    {
        int32_t kind;
        int32_t type;
    };
    for (const Case& c : {Case{0, ptype::OrthographicCamera}, Case{1, ptype::PerspectiveCamera}}) {
        CNode* node = scene.CreateDefaultCamera(c.kind);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetNodeName(), QStringLiteral("Camera"));
        EXPECT_EQ(node->GetPrimitive()->GetTypeId(), c.type);
        EXPECT_NE(node->GetActiveTransformation(), nullptr);
        EXPECT_EQ(scene.NodeCount(), 0) << "the caller adds it";
        ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_EQ(scene.GetCamera(), node->GetPrimitive());
        scene.Clear(CSceneGraph::kClearAll);
    }
    EXPECT_EQ(scene.CreateDefaultCamera(2), nullptr);
    EXPECT_EQ(scene.CreateDefaultCamera(-1), nullptr);
}

// The scene's settings travel on its global light; a refresh of the light
// (after its properties changed) makes the scene take them again.
TEST_F(DefaultContent, GlobalLightRefreshRereadsTheSceneSettings)
{
    orvia::test::FakePropertyManager manager;
    CSceneGraph scene(false);
    scene.SetPropertyManager(&manager);
    scene.CreateDefaultContent();
    CPrimitive* light = scene.GetGlobalLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(manager.Text("Masking Mode"), QStringLiteral("Orvia 8.1"));
    EXPECT_EQ(scene.GetMaskingMode(), 4);

    manager.values[QStringLiteral("Masking Mode")] = orvia::Variant::FromString(QStringLiteral("Orvia 6"));
    manager.values[QStringLiteral("View Frustum Culling")] = orvia::Variant::FromI4(1);
    manager.values[QStringLiteral("_OSG Message Name")] = orvia::Variant::FromString(QStringLiteral("Weather"));
    light->Refresh();
    EXPECT_EQ(scene.GetMaskingMode(), 2);
    EXPECT_TRUE(scene.GetViewFrustumCulling());
    EXPECT_EQ(scene.GetMessageName(), QStringLiteral("Weather"));
}

} // namespace
