// The camera page: the clipping planes carrying the convergence, the
// field of view of an orthographic camera, the defaults of a scene without
// a camera, and a projection choice replacing the scene's camera.

#include "ui/properties/CameraPropPage.h"

#include "ui/PropertiesWindow.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoHost.h"
#include "document/undo/UndoList.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/WidgetApplication.h"
#include "support/document/OneSceneFrameBuffers.h"

#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Field = CCameraPropPage::Field;

class CameraPropPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        canvas = std::make_unique<CTimelineDoc>(std::make_unique<orvia::test::OneSceneFrameBuffers>(&scene));
        current.emplace(canvas.get());
        host.emplace(canvas.get());
        view = std::make_unique<CStyleView>(styleDoc, canvas.get());
    }
    void TearDown() override
    {
        view.reset();
        canvas->GetUndoList().Clear(true);
        host.reset();
        current.reset();
        canvas.reset();
        scene.Clear(CSceneGraph::kClearAll);
    }
    CNode* AddCamera(CCameraPrimitive* camera)
    {
        auto* node = new CNode(camera, &scene, true);
        node->SetName(QStringLiteral("Cam1"));
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_EQ(scene.GetCamera(), camera);
        view->UpdatePages(false, nullptr);
        return node;
    }
    CCameraPropPage* Page() const { return view->Pages()->CameraPage(); }

    CSceneGraph scene{false};
    std::unique_ptr<CTimelineDoc> canvas;
    std::optional<orvia::ScopedService<CTimelineDoc>> current;
    std::optional<orvia::ScopedService<orvia::IUndoHost>> host;
    CStyleDoc styleDoc;
    std::unique_ptr<CStyleView> view;
};

TEST_F(CameraPropPageTest, ASceneWithoutACameraShowsTheDefaults)
{
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(view->GetPage(CPropertiesWindow::kCameraPageId), Page());
    Page()->Load();
    const CCameraPropPage::Values& values = Page()->GetValues();
    EXPECT_DOUBLE_EQ(values.fieldOfView, 45.0);
    EXPECT_DOUBLE_EQ(values.aspect, 1.0);
    EXPECT_DOUBLE_EQ(values.nearClip, 0.01);
    EXPECT_DOUBLE_EQ(values.farClip, 100.0);
    EXPECT_DOUBLE_EQ(values.interocularDistance, CCameraPrimitive::GetDefaultInterocularDistance());
    EXPECT_DOUBLE_EQ(values.convergence, CCameraPrimitive::GetDefaultConvergence());
    EXPECT_TRUE(values.perspective);
    EXPECT_FALSE(values.target);
    EXPECT_TRUE(Page()->ProjectionButton(true)->isChecked());
    EXPECT_TRUE(Page()->Spin(Field::FieldOfView)->isEnabled());
}

TEST_F(CameraPropPageTest, TheClippingPlanesCarryTheConvergence)
{
    // Where the process can make cameras, the first change makes one and the
    // page shows the values it stores in single precision.
    constexpr double kStoredAsFloat = 1e-4;
    Page()->Load();
    ASSERT_DOUBLE_EQ(Page()->GetValues().convergence, 30.0);
    Page()->Spin(Field::NearClip)->setValue(40.0);
    EXPECT_NEAR(Page()->GetValues().convergence, 40.0, kStoredAsFloat);
    EXPECT_NEAR(Page()->Spin(Field::Convergence)->value(), 40.0, kStoredAsFloat);
    Page()->Spin(Field::NearClip)->setValue(1.0);
    Page()->Spin(Field::FarClip)->setValue(20.0);
    EXPECT_NEAR(Page()->GetValues().convergence, 20.0, kStoredAsFloat);
    Page()->Spin(Field::FarClip)->setValue(60.0);
    EXPECT_NEAR(Page()->GetValues().convergence, 20.0, kStoredAsFloat) << "a far plane beyond it leaves it";
}

TEST_F(CameraPropPageTest, AnOrthographicCameraCannotChangeItsFieldOfView)
{
    AddCamera(new COrthographicCameraPrimitive());
    EXPECT_FALSE(Page()->GetValues().perspective);
    EXPECT_TRUE(Page()->ProjectionButton(false)->isChecked());
    EXPECT_FALSE(Page()->Spin(Field::FieldOfView)->isEnabled());
}

TEST_F(CameraPropPageTest, ShowingAnAutomaticAspectDoesNotFixIt)
{
    auto* camera = new CPerspectiveCameraPrimitive();
    camera->SetAspect(CCameraPrimitive::kAutomaticAspect);
    AddCamera(camera);
    EXPECT_TRUE(Page()->GetValues().automaticAspect);
    EXPECT_GT(Page()->GetValues().aspect, 0.0);
    EXPECT_EQ(camera->GetStoredAspect(), CCameraPrimitive::kAutomaticAspect)
        << "the display's aspect is taken when the camera draws, not when the page shows it";
    Page()->Spin(Field::Aspect)->setValue(1.5);
    EXPECT_FALSE(Page()->GetValues().automaticAspect) << "a typed aspect is the camera's own";
}

TEST_F(CameraPropPageTest, ChoosingTheProjectionReplacesTheScenesCamera)
{
    CNode* node = AddCamera(new CPerspectiveCameraPrimitive());
    ASSERT_TRUE(Page()->GetValues().perspective);
    Page()->ProjectionButton(false)->click();
    auto* camera = dynamic_cast<CCameraPrimitive*>(scene.GetCamera());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetProjectionKind(), 0);
    EXPECT_EQ(camera->GetOwnerNode(), node);
    EXPECT_EQ(node->GetPrimitive(), camera);
    EXPECT_FALSE(Page()->Spin(Field::FieldOfView)->isEnabled()) << "the page shows the new camera";
}

TEST_F(CameraPropPageTest, AMissingCameraIsMadeAsOneUndoStep)
{
    // The program registers the camera kinds at start-up.
    orvia::RegisterCameraAndLightPrimitives();
    ASSERT_EQ(scene.GetCamera(), nullptr);
    const int steps = canvas->GetUndoList().UndoableCount();
    CNode* node = view->SetCameraKind(1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(scene.GetCamera(), node->GetPrimitive());
    EXPECT_EQ(canvas->GetUndoList().UndoableCount(), steps + 1);
    EXPECT_EQ(view->SetCameraKind(7), node) << "another kind keeps the camera";
}

} // namespace
