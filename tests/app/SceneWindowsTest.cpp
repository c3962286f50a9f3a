// The scene windows through the program's main window (offscreen): Window >
// Scene Graph (32934) opens the tree of the current scene; unticking a node
// hides it and Ctrl+Z shows it again; a node dragged onto a group's member
// joins the group; play-out mode lists only the nodes with the playout
// flag; File Print prints the tree; Window > Scene Tree (32950)
// lists the canvas scenes, Delete there takes one off, and a press on the
// canvas brings its caret back to the scene the buffer plays.

#include "MenuPick.h"

#include "app/OrviaApp.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "views/MfcglView.h"
#include "views/scenes/AllScenesFrame.h"
#include "views/scenes/AllScenesView.h"
#include "views/scenes/SceneFrame.h"
#include "views/scenes/SceneView.h"

#include "support/scene/SceneTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace scene_windows_test {

using orvia::test::PickMenuItem;

CNode* AddSceneNode(CSceneGraph& scene, const char* name, CNode* parent = nullptr)
{
    CNode* node = orvia::test::MakeNode(0, QString::fromLatin1(name), &scene);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, parent, -1, true), 0);
    node->Release();
    return node;
}

// The mouse drag of one item onto another, as the operator makes it.
void DragItem(orvia::scenes::CSceneView& view, QTreeWidgetItem* from, QTreeWidgetItem* to)
{
    QWidget* port = view.viewport();
    const QPoint start = view.visualItemRect(from).center();
    const QPoint end = view.visualItemRect(to).center();
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    for (const QPoint& at : {start + QPoint(0, 8), end}) {
        QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    QTest::mouseRelease(port, Qt::LeftButton, {}, end);
    QApplication::processEvents();
}

TEST(SceneWindows, GraphAndTreeThroughTheMainWindow)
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
    CTimelineDoc* document = app.GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* logo = AddSceneNode(*scene, "Logo");
    CNode* group = AddSceneNode(*scene, "Group");
    CNode* member = AddSceneNode(*scene, "Member", group);
    CNode* strap = AddSceneNode(*scene, "Strap");

    // Window > Scene Graph.
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_SCENE_GRAPH));
    QMdiSubWindow* graphFrame = app.GetSceneGraphFrame();
    ASSERT_NE(graphFrame, nullptr);
    EXPECT_TRUE(graphFrame->isVisible());
    EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_WINDOW_SCENE_GRAPH), (orvia::CommandUpdate{true, true}));
    auto* content = dynamic_cast<orvia::scenes::CSceneFrame*>(graphFrame->widget());
    ASSERT_NE(content, nullptr);
    orvia::scenes::CSceneView& graph = content->View();
    graphFrame->resize(260, 400);
    QApplication::processEvents();
    ASSERT_NE(graph.FindItem(logo), nullptr);
    EXPECT_EQ(graph.FindItem(member)->parent(), graph.FindItem(group));

    // Unticked, the logo is hidden; Ctrl+Z shows it again.
    graph.FindItem(logo)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(logo->GetPrimitive()->IsVisible());
    graph.setFocus();
    QTest::keyClick(&graph, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(logo->GetPrimitive()->IsVisible()) << "Ctrl+Z brings it back";
    EXPECT_EQ(graph.FindItem(logo)->checkState(0), Qt::Checked);

    // The strap dragged onto the group's member joins the group.
    graph.FindItem(group)->setExpanded(true);
    DragItem(graph, graph.FindItem(strap), graph.FindItem(member));
    EXPECT_EQ(strap->GetParent(), group);
    ASSERT_NE(graph.FindItem(strap), nullptr);
    EXPECT_EQ(graph.FindItem(strap)->parent(), graph.FindItem(group));

    // Play-out mode lists only the nodes with the playout flag.
    logo->SetSecondStoredFlag(true);
    window->OnTogglePlayoutMode();
    ASSERT_TRUE(window->IsPlayoutMode());
    EXPECT_NE(graph.FindItem(logo), nullptr);
    EXPECT_EQ(graph.FindItem(group), nullptr);
    const QString noPassword;
    window->OnTogglePlayoutMode(&noPassword);
    ASSERT_FALSE(window->IsPlayoutMode());
    EXPECT_NE(graph.FindItem(group), nullptr) << "back in compose mode every node is listed";

    // File Print with the scene graph active prints it.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("graph.pdf"));
    graphFrame->mdiArea()->setActiveSubWindow(graphFrame);
    bool answered = false;
    QTimer::singleShot(0, [&answered, pdf] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        answered = true;
        dialog->QDialog::done(QDialog::Accepted);
    });
    EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_FILE_PRINT));
    EXPECT_TRUE(answered) << "the print dialog came up";
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "the tree was printed";

    // Window > Scene Tree, with a second canvas scene: Delete takes one off.
    orvia::CFrameBuffer* buffer = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(buffer->AppendScene(), nullptr);
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_SCENE_TREE));
    QMdiSubWindow* treeFrame = app.GetSceneTreeFrame();
    ASSERT_NE(treeFrame, nullptr);
    auto* treeContent = dynamic_cast<orvia::scenes::CAllScenesFrame*>(treeFrame->widget());
    ASSERT_NE(treeContent, nullptr);
    orvia::scenes::CAllScenesView& tree = treeContent->View();
    ASSERT_EQ(tree.CanvasGroup()->childCount(), 2);
    tree.setCurrentItem(tree.CanvasGroup()->child(1));
    CSceneGraph* kept = orvia::scenes::CAllScenesView::SceneOf(tree.CanvasGroup()->child(0))->GetScene();
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(tree.CanvasGroup()->childCount(), 1);
    EXPECT_EQ(document->GetCurrentScene(), kept);

    // A press on the canvas brings the tree's caret back to the scene the
    // buffer plays.
    ASSERT_NE(buffer->AppendScene(), nullptr);
    document->UpdateAllViews(nullptr, orvia::hint::kOutputSwitching, nullptr);
    ASSERT_EQ(tree.CanvasGroup()->childCount(), 2);
    orvia::CPlayItem* playing = buffer->GetCurrentItem();
    ASSERT_NE(playing, nullptr);
    QTreeWidgetItem* other = tree.CanvasGroup()->child(0);
    if (orvia::scenes::CAllScenesView::SceneOf(other) == playing)
        other = tree.CanvasGroup()->child(1);
    tree.SelectScene(orvia::scenes::CAllScenesView::SceneOf(other));
    ASSERT_NE(tree.GetSelectedScene(), playing);
    QWidget* canvas = app.GetCanvasView();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, canvas->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(tree.GetSelectedScene(), buffer->GetCurrentItem()) << "the tree follows the buffer";

    // Ctrl+F6 in the tree steps to the next child window.
    QMdiArea* area = treeFrame->mdiArea();
    area->setActiveSubWindow(treeFrame);
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_F6, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_NE(area->activeSubWindow(), treeFrame);

    // Turned off, both windows hide.
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_SCENE_TREE));
    EXPECT_FALSE(treeFrame->isVisible());
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_SCENE_GRAPH));
    EXPECT_FALSE(graphFrame->isVisible());
}

} // namespace scene_windows_test
