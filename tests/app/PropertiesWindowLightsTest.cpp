// The "Lighting" tab through the program: a light clicked on the canvas
// becomes the page's light, an intensity typed on the page keys the
// light's colour at the canvas frame, and Edit > Undo takes the key back.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "models3d/cameras_lights/LightPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/LightsPropPage.h"
#include "ui/properties/StyleView.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace properties_window_lights_test {

double LightsTestKey(CNode* node, int32_t attribute, int32_t frame)
{
    double value = NAN;
    if (!node->GetKey(attribute, frame, &value, nullptr, nullptr))
        return NAN;
    return value;
}

class PropertiesWindowLights : public orvia::test::InProcessProgramTest
{
};

TEST_F(PropertiesWindowLights, AClickedLightBecomesThePagesLightAndATypedIntensityKeysItUntilUndo)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* node = scene->GetLightNode(1);
    ASSERT_NE(node, nullptr) << "a new message has Light 1";
    auto* light = dynamic_cast<CLightPrimitive*>(node->GetPrimitive());
    ASSERT_NE(light, nullptr);

    QMdiSubWindow* propertiesFrame = App().GetPropertiesFrame();
    ASSERT_NE(propertiesFrame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(propertiesFrame->widget());
    ASSERT_NE(properties, nullptr);
    properties->ActivatePage(CPropertiesWindow::kLightsPageId);
    ASSERT_TRUE(properties->IsPageActive(CPropertiesWindow::kLightsPageId));
    CLightsPropPage* page = properties->Pages()->LightsPage();
    ASSERT_NE(page, nullptr);
    page->LightButton(0)->click();
    ASSERT_EQ(page->GetSelectedSlot(), 0);

    // The light's icon shown and picked on the canvas.
    light->SetVisible(true, 1);
    document->SelectNode(node, true, false, false, scene);
    view->DrawNow();
    const QRect frame = view->SelectionFrameInView();
    const QRect picture = view->GetCanvasRect();
    const QPoint empty(picture.left() + 4, picture.bottom() - 4);
    ASSERT_FALSE(frame.contains(empty));
    QTest::mouseClick(view, Qt::LeftButton, {}, empty);
    ASSERT_NE(document->GetSelectedNode(scene), node);
    page->LightButton(0)->click();
    ASSERT_EQ(page->GetSelectedSlot(), 0);
    view->DrawNow();
    QTest::mouseClick(view, Qt::LeftButton, {}, frame.center());
    ASSERT_EQ(document->GetSelectedNode(scene), node) << "the click picks the light";
    EXPECT_EQ(page->GetSelectedSlot(), 1) << "the clicked light is the page's";
    EXPECT_EQ(page->LightBox()->title(), node->GetNodeName());

    const int32_t at = properties->GetCurrentFrame();
    const double before = LightsTestKey(node, orvia::attr::RGBADiffuse, at);
    orvia::ui::CSpinEdit* intensity = page->SpinEdit(CLightsPropPage::Spin::Intensity);
    ASSERT_TRUE(intensity->isEnabled());
    intensity->setValue(40.0);
    page->EndSpinChange(CLightsPropPage::Spin::Intensity);
    const double keyed = LightsTestKey(node, orvia::attr::RGBADiffuse, at);
    EXPECT_EQ(CLightsPropPage::Intensity(static_cast<uint32_t>(keyed)), 40);
    EXPECT_EQ(CLightsPropPage::Intensity(light->GetColor(0)), 40);

    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    const double after = LightsTestKey(node, orvia::attr::RGBADiffuse, at);
    if (std::isnan(before)) {
        EXPECT_TRUE(std::isnan(after)) << after;
    } else {
        EXPECT_DOUBLE_EQ(after, before);
    }
}

} // namespace properties_window_lights_test
