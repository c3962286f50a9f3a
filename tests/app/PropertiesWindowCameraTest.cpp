// The camera page through the program: a field of view typed for a camera
// that is not selected selects it, records the select line and keys its
// focus; "Target" gives it a target node over its frames and "Free Form"
// takes the node away again.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/app/InProcessProgram.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/CameraPropPage.h"
#include "ui/properties/StyleView.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

namespace properties_window_camera_test {

class CameraTestRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines << line; }
    QStringList lines;
};

class PropertiesWindowCamera : public orvia::test::InProcessProgramTest
{
};

TEST_F(PropertiesWindowCamera, TheCameraPageSelectsTheCameraAndMakesAndRemovesItsTarget)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = App().GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    QMdiSubWindow* frame = App().GetPropertiesFrame();
    ASSERT_NE(frame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(frame->widget());
    ASSERT_NE(properties, nullptr);
    properties->ActivatePage(CPropertiesWindow::kCameraPageId);
    CCameraPropPage* page = properties->Pages()->CameraPage();
    ASSERT_NE(page, nullptr);

    // "Perspective" makes the scene's camera when it has none.
    page->ProjectionButton(true)->click();
    auto* camera = dynamic_cast<CCameraPrimitive*>(scene->GetCamera());
    ASSERT_NE(camera, nullptr);
    CNode* node = camera->GetOwnerNode();
    ASSERT_NE(node, nullptr);
    node->SetName(QStringLiteral("Cam1"));
    document->SelectNodes({}, scene);
    ASSERT_FALSE(document->IsTimelineNode(node));

    CameraTestRecorder recorder;
    orvia::ScopedService<orvia::IMacroRecorder> recording(&recorder);
    page->Spin(CCameraPropPage::Field::FieldOfView)->setValue(50.0);
    EXPECT_TRUE(document->IsTimelineNode(node)) << "the camera is selected";
    ASSERT_FALSE(recorder.lines.isEmpty());
    EXPECT_EQ(recorder.lines.front(), QStringLiteral("ActiveCanvas.Scene.Select \"Cam1\"\r\n"));
    double focus = 0.0;
    EXPECT_TRUE(node->GetKey(orvia::attr::Focus, properties->GetCurrentFrame(), &focus, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(focus, 50.0);
    EXPECT_DOUBLE_EQ(camera->GetFieldOfView(), 50.0);

    page->TypeButton(true)->click();
    CNode* target = scene->FindNodeW(QStringLiteral("Cam1-Target"), nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(camera->GetTarget(), target->GetPrimitive());
    EXPECT_EQ(camera->GetTargetMode(), 1);
    EXPECT_EQ(target->GetStartFrame(), node->GetStartFrame());
    EXPECT_EQ(target->GetEndFrame(), node->GetEndFrame());
    EXPECT_TRUE(page->GetValues().target) << "the page shows the camera's target";

    page->TypeButton(false)->click();
    EXPECT_EQ(scene->FindNodeW(QStringLiteral("Cam1-Target"), nullptr), nullptr);
    EXPECT_EQ(camera->GetTarget(), nullptr);
    EXPECT_EQ(camera->GetTargetMode(), 0);
}

} // namespace properties_window_camera_test
