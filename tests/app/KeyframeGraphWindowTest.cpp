// The keyframe graph through the program's main window (offscreen):
// Window > Key Frame (32915) opens it in its "Key Frame" place on a keyed
// node; a key dragged in the graph moves, and the timeline's bar of the
// node marks the key at its new frame; the main window's copy commands copy
// from the graph; the layout reset forgets its place; turned off, the
// window hides.

#include "MenuPick.h"

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/AnimationClipboard.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "views/keyframes/GraphFrame.h"
#include "views/keyframes/GraphView.h"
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

#include <algorithm>
#include <cstdlib>

namespace keyframe_graph_window_test {

using orvia::test::PickMenuItem;

using orvia::keyframes::CGraphFrame;
using orvia::timeline::CTimelineFrame;
using orvia::timeline::CTimelineItem;

bool BarMarksX(const CTimelineItem& bar, int x)
{
    const std::vector<CTimelineItem::KeyMarker> markers = bar.KeyMarkers();
    return std::any_of(markers.begin(), markers.end(),
                       [x](const CTimelineItem::KeyMarker& marker) { return std::abs(marker.x - x) <= 1; });
}

TEST(KeyframeGraphWindow, AKeyDraggedInTheGraphMovesOnTheTimelineBar)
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
    CNode* node = orvia::test::MakeNode(0, QStringLiteral("Keyed"), scene);
    node->AddRef();
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    node->Release();
    node->SetStartFrame(0, true);
    node->SetEndFrame(99, false, true);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, -1, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 30, 1.0, -1, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 60, 0.0, -1, 0, nullptr, false));
    ASSERT_TRUE(scene->AddTimelineNode(node));
    document->SelectChannel(orvia::attr::XPosition);

    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_TIMELINE));
    ASSERT_NE(app.GetTimelineFrame(), nullptr);
    auto* timeline = dynamic_cast<CTimelineFrame*>(app.GetTimelineFrame()->widget());
    ASSERT_NE(timeline, nullptr);
    app.GetTimelineFrame()->resize(900, 320);
    QApplication::processEvents();
    timeline->View().LayoutAllRows();

    EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH), (orvia::CommandUpdate{true, false}));
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH));
    QMdiSubWindow* frame = app.GetKeyframeGraphFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(app.OnUpdateCommand(orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH), (orvia::CommandUpdate{true, true}));
    auto* graph = dynamic_cast<CGraphFrame*>(frame->widget());
    ASSERT_NE(graph, nullptr);
    frame->resize(640, 360);
    QApplication::processEvents();
    orvia::keyframes::CGraphView& view = graph->View();
    view.MarkDirty();
    view.UpdateLayout();

    // The key at 30 dragged to frame 40.
    QTest::mousePress(&view, Qt::LeftButton, {}, view.PointToPixel(30.0, 1.0));
    ASSERT_EQ(view.GetSelectedKey(), 30);
    QTest::mouseMove(&view, view.PointToPixel(40.4, 1.0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, view.PointToPixel(40.4, 1.0));
    orvia::PumpMessages();
    QApplication::processEvents();
    EXPECT_TRUE(node->GetKey(orvia::attr::XPosition, 40, nullptr, nullptr, nullptr));
    EXPECT_FALSE(node->GetKey(orvia::attr::XPosition, 30, nullptr, nullptr, nullptr));
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Keyframe Graph - Keyed")));

    // The timeline's bar follows: its marker now sits at frame 40.
    CTimelineItem* bar = timeline->View().BarOf(timeline->View().FindRow(node, -1, false));
    ASSERT_NE(bar, nullptr);
    const int barX = timeline->View().BarFrameX(*bar);
    EXPECT_TRUE(BarMarksX(*bar, timeline->FrameToX(40) - barX));
    EXPECT_FALSE(BarMarksX(*bar, timeline->FrameToX(30) - barX));

    // With the graph the active window, the main window's copy commands go
    // to it: the selected key's value, then the curve's key track.
    ASSERT_NE(frame->mdiArea(), nullptr);
    frame->mdiArea()->setActiveSubWindow(frame);
    ASSERT_EQ(view.GetSelectedKey(), 40);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_COPY_SELECTED_KEYFRAMES));
    AnimationClipboardEntry copied;
    ASSERT_TRUE(scene->GetAnimationClipboard(copied));
    EXPECT_EQ(copied.kind, AnimationClipboardEntry::kValue);
    EXPECT_DOUBLE_EQ(copied.value, 1.0);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_COPY_TIMELINE));
    ASSERT_TRUE(scene->GetAnimationClipboard(copied));
    EXPECT_EQ(copied.kind, AnimationClipboardEntry::kKeyTrack);
    EXPECT_EQ(copied.attribute, orvia::attr::XPosition);

    // Window > Reset Window Layout forgets the graph's stored place, and the
    // save at close leaves it forgotten while the main frame's is stored.
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    window->SaveWindowLayouts();
    ASSERT_TRUE(store.KeyExists(QStringLiteral("Key Frame")));
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_RESET_WINDOW_LAYOUT));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Key Frame")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Time Line")));
    store.DeleteKey(QStringLiteral("Main Frame"));
    window->SaveWindowLayouts();
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Key Frame")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Time Line")));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("Main Frame")));

    // Turned off, the window hides.
    ASSERT_TRUE(PickMenuItem(*window, orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH));
    EXPECT_FALSE(frame->isVisible());
}

} // namespace keyframe_graph_window_test
