// Add a 3D Primitive in the running program (offscreen): the tool bar's
// "3D Primitive" opens the object picker over the libraries beside the
// program (the test library "Test Box"); the kind chosen comes in as the
// selected node, named after it, and the insert is recorded as the script
// line that makes it again. On the properties window's "3D Primitive"
// page the library's width slider is dragged: one undo takes it back.

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/dialogs/PluginObjectDlg.h"
#include "plugins/objects3d/dialogs/PluginPropPage.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/StyleView.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace plugin_object_insert_test {

class LineRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

bool PressInsertButton(CMainFrameWnd& window, uint32_t command)
{
    QToolBar* tools = window.GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR);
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

TEST(PluginObjectInsert, TheToolBarsPickerInsertsTheKindAndThePagesDragIsOneUndo)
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
    LineRecorder recorder;
    orvia::ScopedService<orvia::IMacroRecorder> recording(&recorder);

    // The picker is answered once it is up: the first kind, chosen by a
    // double click.
    QStringList offered;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* picker = dynamic_cast<orvia::plugins::CPluginObjectDlg*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        poll.stop();
        QListWidget* list = picker->GetList();
        for (int i = 0; i < list->count(); ++i)
            offered.append(list->item(i)->text());
        if (list->count() == 0) {
            picker->reject();
            return;
        }
        list->setCurrentRow(0);
        Q_EMIT list->itemDoubleClicked(list->item(0));
    });
    poll.start();
    ASSERT_TRUE(PressInsertButton(*window, orvia::cmd::ID_INSERT_3D_PRIMITIVE));
    EXPECT_EQ(offered, QStringList{QStringLiteral("Test Box")});
    EXPECT_EQ(recorder.lines, QStringList{QStringLiteral("ActiveCanvas.Scene.ImportFile ot3DPlugin, \"Test Box\"")});

    CSceneGraph* scene = app.GetTimelineDoc()->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* node = scene->GetNextNode(nullptr);
    while (node && node->GetName() != "Test Box")
        node = scene->GetNextNode(node);
    ASSERT_NE(node, nullptr) << "the box is in the message";
    EXPECT_EQ(app.GetTimelineDoc()->GetSelectedNode(scene), node);
    EXPECT_EQ(node->GetName(), "Test Box");
    EXPECT_NE(dynamic_cast<orvia::plugins::CPluginExObject*>(node->GetPrimitive()), nullptr);

    // The properties window's page shows the box's library dialog once a
    // click on the canvas picks the box.
    QMdiSubWindow* propertiesFrame = app.GetPropertiesFrame();
    ASSERT_NE(propertiesFrame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(propertiesFrame->widget());
    ASSERT_NE(properties, nullptr);
    ASSERT_NE(properties->Pages()->PluginPage(), nullptr) << "the properties window has the 3D Primitive page";
    auto* page = dynamic_cast<orvia::plugins::CPluginPropPage*>(properties->Pages()->PluginPage());
    ASSERT_NE(page, nullptr);
    properties->ActivatePage(CPropertiesWindow::kPluginPageId);
    CMfcglView* view = app.GetCanvasView();
    view->DrawNow();
    const QRect selection = view->SelectionFrameInView();
    const QRect picture = view->GetCanvasRect();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(picture.left() + 4, picture.bottom() - 4));
    view->DrawNow();
    QTest::mouseClick(view, Qt::LeftButton, {}, selection.center());
    ASSERT_EQ(app.GetTimelineDoc()->GetSelectedNode(scene), node) << "the click picks the box";
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->GetShownDialog() != nullptr; }, 3000));
    auto* slider = page->GetShownDialog()->findChild<QSlider*>(QStringLiteral("Width"));
    ASSERT_NE(slider, nullptr);
    const int32_t frame = node->GetPrimitive()->GetCurrentFrame();
    double before = 0.0;
    ASSERT_TRUE(node->GetAttributeAt(1000, &before, frame, 0));
    // A drag: the button held over several moves, then let go.
    QWindow* held = window->windowHandle();
    QTest::mousePress(held, Qt::LeftButton, {}, QPoint(5, 5));
    slider->setSliderDown(true);
    for (int value : {25, 30, 35, 40})
        slider->setValue(value);
    QTest::mouseRelease(held, Qt::LeftButton, {}, QPoint(5, 5));
    slider->setSliderDown(false);
    double after = 0.0;
    ASSERT_TRUE(node->GetAttributeAt(1000, &after, frame, 0));
    EXPECT_DOUBLE_EQ(after, 4.0);
    app.GetTimelineDoc()->OnUndo();
    double undone = 0.0;
    ASSERT_TRUE(node->GetAttributeAt(1000, &undone, frame, 0));
    EXPECT_DOUBLE_EQ(undone, before) << "one undo takes the whole drag back";
}

} // namespace plugin_object_insert_test
