// The XYZ page through the program: a click on the canvas selects a text
// window, a position typed on the "XYZ" tab keys it at the canvas frame,
// and Edit > Undo takes the key back.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/XYZParamPage.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace properties_window_xyz_test {

bool PressXYZTestToolButton(CMainFrameWnd& window, uint32_t bar, uint32_t command)
{
    QToolBar* tools = window.GetToolBar(bar);
    if (!tools)
        return false;
    for (QAction* action : tools->actions()) {
        auto* button = action->data().toUInt() == command ? qobject_cast<QToolButton*>(tools->widgetForAction(action))
                                                          : nullptr;
        if (button && button->isEnabled()) {
            button->click();
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

double XYZTestKey(CNode* node, int32_t attribute, int32_t frame)
{
    double value = NAN;
    if (!node->GetKey(attribute, frame, &value, nullptr, nullptr))
        return NAN;
    return value;
}

class PropertiesWindowXYZ : public orvia::test::InProcessProgramTest
{
};

TEST_F(PropertiesWindowXYZ, AClickSelectsAWindowAndATypedPositionKeysItUntilUndo)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();

    ASSERT_TRUE(PressXYZTestToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_INSERT_TEXT_WINDOW));
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* node = document->GetSelectedNode(scene);
    ASSERT_NE(node, nullptr);
    view->DrawNow();
    const QRect frame = view->SelectionFrameInView();
    // A click on the empty picture lets go of it.
    const QRect picture = view->GetCanvasRect();
    const QPoint empty(picture.left() + 4, picture.bottom() - 4);
    ASSERT_FALSE(frame.contains(empty));
    QTest::mouseClick(view, Qt::LeftButton, {}, empty);
    ASSERT_NE(document->GetSelectedNode(scene), node);
    view->DrawNow();
    QTest::mouseClick(view, Qt::LeftButton, {}, frame.center());
    ASSERT_EQ(document->GetSelectedNode(scene), node) << "the click picks the window";

    QMdiSubWindow* propertiesFrame = App().GetPropertiesFrame();
    ASSERT_NE(propertiesFrame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(propertiesFrame->widget());
    ASSERT_NE(properties, nullptr);
    properties->ActivatePage(CPropertiesWindow::kXyzPageId);
    ASSERT_TRUE(properties->IsPageActive(CPropertiesWindow::kXyzPageId));
    CXYZParamPage* page = properties->Pages()->XYZPage();
    auto* x = dynamic_cast<orvia::ui::CSpinEdit*>(page->Control(CXYZParamPage::kPositionX));
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(x->isEnabled());
    const int32_t at = properties->GetCurrentFrame();
    const double before = XYZTestKey(node, orvia::attr::XPosition, at);
    const double typed = std::floor(std::isnan(before) ? 0.0 : before) + 37.0;
    x->setValue(typed);
    EXPECT_DOUBLE_EQ(XYZTestKey(node, orvia::attr::XPosition, at), typed);

    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    const double after = XYZTestKey(node, orvia::attr::XPosition, at);
    if (std::isnan(before)) {
        EXPECT_TRUE(std::isnan(after)) << after;
    } else {
        EXPECT_DOUBLE_EQ(after, before);
    }
}

} // namespace properties_window_xyz_test
