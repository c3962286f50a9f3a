// The anchored scene windows in a child-window area (offscreen): the scene
// graph moved or sized takes the canvas frame to its right and the scene
// tree to its left at its own top and height; the scene tree moved takes
// the scene graph to its right; unanchored, or a minimised frame, nothing
// follows.

#include "app/SceneWindowFrames.h"

#include "support/WidgetApplication.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace scene_window_frames_test {

class AnchoredSceneWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1200, 800);
        m_area->show();
        m_canvas = Add(QRect(400, 10, 500, 300));
        m_graph = Add(QRect(200, 10, 180, 300));
        m_tree = Add(QRect(10, 10, 150, 300));
        m_frames.SetCanvasFrameSource([this] { return m_canvas; });
        m_frames.SetSceneGraphFrame(m_graph);
        m_frames.SetSceneTreeFrame(m_tree);
    }
    QMdiSubWindow* Add(const QRect& place)
    {
        QMdiSubWindow* frame = m_area->addSubWindow(new QWidget);
        frame->show();
        frame->setGeometry(place);
        return frame;
    }
    std::unique_ptr<QMdiArea> m_area;
    QMdiSubWindow* m_canvas = nullptr;
    QMdiSubWindow* m_graph = nullptr;
    QMdiSubWindow* m_tree = nullptr;
    orvia::CSceneWindowFrames m_frames;
};

TEST_F(AnchoredSceneWindows, TheGraphLeadsTheCanvasAndTheTree)
{
    m_graph->setGeometry(300, 40, 200, 350);
    EXPECT_EQ(m_canvas->geometry(), QRect(500, 40, 500, 350));
    EXPECT_EQ(m_tree->geometry(), QRect(150, 40, 150, 350));
    EXPECT_EQ(m_frames.Frame(orvia::ui::SceneWindowKind::SceneGraph), m_graph);
    EXPECT_EQ(m_frames.Frame(orvia::ui::SceneWindowKind::SceneTree), m_tree);
}

TEST_F(AnchoredSceneWindows, TheTreeLeadsTheGraphOnly)
{
    m_tree->setGeometry(20, 60, 160, 320);
    EXPECT_EQ(m_graph->geometry(), QRect(180, 60, 180, 320));
    EXPECT_EQ(m_canvas->geometry(), QRect(400, 10, 500, 300)) << "the graph's move leads nothing further";
}

TEST_F(AnchoredSceneWindows, UnanchoredOrMinimisedNothingFollows)
{
    m_frames.SetAnchored(false);
    m_graph->setGeometry(300, 40, 200, 350);
    EXPECT_EQ(m_canvas->geometry(), QRect(400, 10, 500, 300));
    m_frames.SetAnchored(true);
    m_canvas->showMinimized();
    const QRect minimised = m_canvas->geometry();
    m_graph->setGeometry(320, 50, 200, 350);
    EXPECT_EQ(m_canvas->geometry(), minimised);
    EXPECT_EQ(m_tree->geometry(), QRect(170, 50, 150, 350)) << "the tree still follows";
}

} // namespace scene_window_frames_test
