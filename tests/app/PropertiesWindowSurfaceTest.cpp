// The "Surface" tab through the program: a model imported from the tool
// bar is clicked on the canvas, the click chooses its surface once the page
// is unlocked, a diffuse alpha of 30 typed for the whole model makes its
// transparency 70, and Edit > Undo gives the old transparency back.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/CurrentSurface.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/dialogs/MyFileDialog.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/SurfacePropPage.h"
#include "views/MfcglView.h"
#include "views/ports/SurfacePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace properties_window_surface_test {

bool PressSurfaceTestToolButton(CMainFrameWnd& window, uint32_t bar, uint32_t command)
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

double SurfaceTestTransparency(CNode* node)
{
    double value = -1.0;
    node->GetPrimitive()->GetSurfaceDouble(5, 0, 0, &value);
    return value;
}

TEST(PropertiesWindowSurface, AClickChoosesTheSurfaceAndATypedAlphaSetsTheTransparencyUntilUndo)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CMfcglView* view = app.GetCanvasView();
    CTimelineDoc* document = app.GetTimelineDoc();

    QMdiSubWindow* propertiesFrame = app.GetPropertiesFrame();
    ASSERT_NE(propertiesFrame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(propertiesFrame->widget());
    ASSERT_NE(properties, nullptr);
    CSurfacePropPage* page = properties->Pages()->SurfacePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(orvia::Service<orvia::views::ISurfacePage>(), page) << "installed at start-up";
    EXPECT_EQ(orvia::Service<orvia::ICurrentSurface>(), page);

    const QString cube = QString::fromStdString(orvia::test::testDataDir() + "/app/UnitCube.obj");
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        dialog->OnSelectionChanged(cube);
        dialog->accept();
    });
    poll.start();
    ASSERT_TRUE(PressSurfaceTestToolButton(*window, orvia::cmd::ID_VIEW_TOOLS_BAR, orvia::cmd::ID_IMPORT_3D_OBJECT));
    CSceneGraph* scene = document->GetCurrentScene();
    CNode* node = scene->GetNextNode(nullptr);
    while (node && node->GetName() != "UnitCube")
        node = scene->GetNextNode(node);
    ASSERT_NE(node, nullptr);

    properties->ActivatePage(CPropertiesWindow::kSurfacePageId);
    ASSERT_TRUE(properties->IsPageActive(CPropertiesWindow::kSurfacePageId));
    // A click on the model selects it; once the page is unlocked, a click
    // chooses the surface under the mouse.
    view->DrawNow();
    const QRect frame = view->SelectionFrameInView();
    const QRect picture = view->GetCanvasRect();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(picture.left() + 4, picture.bottom() - 4));
    view->DrawNow();
    QTest::mouseClick(view, Qt::LeftButton, {}, frame.center());
    ASSERT_EQ(document->GetSelectedNode(scene), node) << "the click picks the model";
    ASSERT_EQ(page->GetPrimitive(), node->GetPrimitive());
    EXPECT_EQ(page->GetSurfaceIndex(), 0) << "a locked page keeps its surface";
    auto* lock = dynamic_cast<QCheckBox*>(page->Control(CSurfacePropPage::kLock));
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(lock->isEnabled());
    lock->click();
    ASSERT_FALSE(page->IsLocked());
    view->DrawNow();
    QTest::mouseClick(view, Qt::LeftButton, {}, frame.center());
    // The pick is decoded as the view draws its selection pass.
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->GetSurfaceIndex() == 1; }, 3000)) << "the cube's one surface";

    // The whole model (the Surface list's first entry), diffuse alpha 30.
    auto* surfaces = dynamic_cast<QComboBox*>(page->Control(CSurfacePropPage::kSurfaceList));
    ASSERT_NE(surfaces, nullptr);
    ASSERT_GE(surfaces->count(), 1);
    surfaces->setCurrentIndex(0);
    surfaces->activated(0);
    ASSERT_EQ(page->GetSurfaceIndex(), 0);
    auto* alpha = dynamic_cast<orvia::ui::CSpinEdit*>(page->Control(CSurfacePropPage::kDiffuseAlpha));
    ASSERT_NE(alpha, nullptr);
    ASSERT_TRUE(alpha->isEnabled());
    const double before = SurfaceTestTransparency(node);
    alpha->setValue(30.0);
    EXPECT_DOUBLE_EQ(SurfaceTestTransparency(node), 70.0);

    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_UNDO));
    EXPECT_DOUBLE_EQ(SurfaceTestTransparency(node), before);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::views::ISurfacePage>(), nullptr) << "withdrawn before the page went";
}

} // namespace properties_window_surface_test
