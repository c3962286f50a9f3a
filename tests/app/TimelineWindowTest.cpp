// The timeline window through the program's main window (offscreen):
// Window > Show or hide timeline (32891) opens it with the rows C, B, A of
// a scene whose nodes are A, B and C; a drag of a bar's right end by 20
// pixels at the default zoom ends its node 10 frames later and Ctrl+Z puts
// the end back; a key dragged on a bar moves back with Ctrl+Z too; Ctrl+F6
// steps to the next child window.

#include "MenuPick.h"

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoAdjustTL.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoMoveKF.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "views/timeline/TimeSlider.h"
#include "views/timeline/TimelineBar.h"
#include "views/timeline/TimelineFrame.h"
#include "views/timeline/TimelineItem.h"
#include "views/timeline/TimelineView.h"

#include "support/scene/SceneTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace timeline_window_test {

using orvia::test::PickMenuItem;

using orvia::timeline::CTimelineFrame;
using orvia::timeline::CTimelineItem;

CNode* AddTimelineNode(CSceneGraph& scene, const char* name, int32_t start, int32_t end)
{
    CNode* node = orvia::test::MakeNode(0, QString::fromLatin1(name), &scene);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->Release();
    node->SetStartFrame(start, true);
    node->SetEndFrame(end, false, true);
    return node;
}

void DragBar(CTimelineItem& bar, int from, int to)
{
    const int y = bar.height() / 4;
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(from, y));
    QTest::mouseMove(&bar, QPoint(to, y));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(to, y));
    orvia::PumpMessages();
    QApplication::processEvents();
}

TEST(TimelineWindow, RowsBarDragsAndKeyDragsThroughTheMainWindow)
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
    CNode* a = AddTimelineNode(*scene, "A", 0, 99);
    CNode* b = AddTimelineNode(*scene, "B", 0, 59);
    CNode* c = AddTimelineNode(*scene, "C", 0, 79);
    ASSERT_TRUE(a->SetKeyFrame(orvia::attr::XPosition, 30, 4.0, -1, 0, nullptr, false));
    ASSERT_TRUE(a->SetKeyFrame(orvia::attr::XPosition, 60, 9.0, -1, 0, nullptr, false));

    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_TIMELINE));
    QMdiSubWindow* frame = app.GetTimelineFrame();
    ASSERT_NE(frame, nullptr);
    auto* timeline = dynamic_cast<CTimelineFrame*>(frame->widget());
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(frame->isVisible());
    frame->resize(900, 320);
    QApplication::processEvents();
    timeline->View().LayoutAllRows();
    // The new nodes come last in the scene: their rows top the list.
    const std::vector<CNode*> rows = timeline->View().RowNodes();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(std::vector<CNode*>(rows.begin(), rows.begin() + 3), (std::vector<CNode*>{c, b, a}));
    EXPECT_FLOAT_EQ(timeline->Bar()->Slider().Axis().Zoom(), 2.0f);
    EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_WINDOW_TIMELINE), (orvia::CommandUpdate{true, true}));

    // The right end of C's bar 20 pixels further: 10 frames at zoom 2.
    CTimelineItem* bar = timeline->View().BarOf(timeline->View().FindRow(c, -1, false));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    DragBar(*bar, bar->width() - 2, bar->width() + 18);
    EXPECT_EQ(c->GetEndFrame(), 89);
    CUndoList& history = document->GetUndoList();
    ASSERT_EQ(history.Count(), 1);
    EXPECT_NE(dynamic_cast<CUndoAdjustTL*>(history.EventAt(0)), nullptr);
    timeline->View().setFocus();
    QTest::keyClick(&timeline->View(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(c->GetEndFrame(), 79) << "Ctrl+Z takes the drag back";

    // A's key at frame 30 dragged 10 pixels right, then Ctrl+Z.
    CTimelineItem* keyed = timeline->View().BarOf(timeline->View().FindRow(a, -1, false));
    ASSERT_NE(keyed, nullptr);
    const int keyX = timeline->FrameToX(30) - timeline->View().BarFrameX(*keyed);
    DragBar(*keyed, keyX, keyX + 10);
    EXPECT_TRUE(a->GetKey(orvia::attr::XPosition, 35, nullptr, nullptr, nullptr));
    ASSERT_GE(history.Count(), 1);
    EXPECT_NE(dynamic_cast<CUndoMoveKF*>(history.EventAt(history.Count() - 1)), nullptr);
    QTest::keyClick(&timeline->View(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(a->GetKey(orvia::attr::XPosition, 30, nullptr, nullptr, nullptr)) << "Ctrl+Z moves the key back";
    EXPECT_FALSE(a->GetKey(orvia::attr::XPosition, 35, nullptr, nullptr, nullptr));

    // Ctrl+F6 in the timeline steps to the next child window.
    QMdiArea* area = frame->mdiArea();
    ASSERT_NE(area, nullptr);
    area->setActiveSubWindow(frame);
    timeline->View().setFocus();
    QTest::keyClick(&timeline->View(), Qt::Key_F6, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_NE(area->activeSubWindow(), frame);

    // Turned off, the window hides.
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_TIMELINE));
    EXPECT_FALSE(frame->isVisible());
}

} // namespace timeline_window_test
