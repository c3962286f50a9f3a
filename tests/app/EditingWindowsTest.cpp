// The editing windows around a read into a named frame buffer: the scene
// graph and timeline the operator keeps on open for the read (made when
// missing, the active child window kept) and go back to what they were
// afterwards; a window the operator had open stays open, and an
// after-the-read call without a matching before changes nothing.

#include "app/EditingWindows.h"
#include "support/WidgetApplication.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

#include <gtest/gtest.h>

namespace editing_windows_test {

class EditingWindowsAroundARead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(800, 600);
        m_area->show();
        m_canvas = m_area->addSubWindow(new QLabel(QStringLiteral("Canvas")));
        m_canvas->show();
        m_area->setActiveSubWindow(m_canvas);
        orvia::CEditingWindows::Host host;
        host.sceneGraphShown = &m_sceneGraphOn;
        host.timelineShown = &m_timelineOn;
        host.frame = [this](orvia::WindowKind kind) {
            return kind == orvia::WindowKind::Timeline ? m_timeline : m_sceneGraph;
        };
        host.create = [this](orvia::WindowKind kind) {
            QMdiSubWindow*& frame = kind == orvia::WindowKind::Timeline ? m_timeline : m_sceneGraph;
            frame = m_area->addSubWindow(new QLabel(QStringLiteral("made")));
            frame->show();
            m_area->setActiveSubWindow(frame);
            ++m_made;
            return true;
        };
        host.area = [this] { return m_area.get(); };
        m_windows = std::make_unique<orvia::CEditingWindows>(host);
    }

    std::unique_ptr<QMdiArea> m_area;
    QMdiSubWindow* m_canvas = nullptr;
    QMdiSubWindow* m_timeline = nullptr;
    QMdiSubWindow* m_sceneGraph = nullptr;
    bool m_timelineOn = false;
    bool m_sceneGraphOn = false;
    int m_made = 0;
    std::unique_ptr<orvia::CEditingWindows> m_windows;
};

TEST_F(EditingWindowsAroundARead, AWindowTheOperatorHasOpenStaysOpenAfterTheRead)
{
    m_timelineOn = true;
    m_timeline = m_area->addSubWindow(new QLabel(QStringLiteral("Timeline")));
    m_timeline->show();
    m_area->setActiveSubWindow(m_canvas);
    m_windows->ShowEditingViews(true);
    m_windows->ShowEditingViews(false);
    EXPECT_TRUE(m_timeline->isVisible());
    // A read that opened nothing (an automatic play) still only closes.
    m_windows->ShowEditingViews(false);
    EXPECT_TRUE(m_timeline->isVisible());
    EXPECT_EQ(m_made, 0);
}

TEST_F(EditingWindowsAroundARead, WindowsSwitchedOnOpenForTheReadAndHideAgainAfter)
{
    m_timelineOn = true;
    m_sceneGraphOn = true;
    m_sceneGraph = m_area->addSubWindow(new QLabel(QStringLiteral("Scene Graph")));
    m_sceneGraph->hide();
    m_windows->ShowEditingViews(true);
    EXPECT_EQ(m_made, 1) << "the missing timeline is made";
    ASSERT_NE(m_timeline, nullptr);
    EXPECT_TRUE(m_timeline->isVisible());
    EXPECT_TRUE(m_sceneGraph->isVisible());
    EXPECT_EQ(m_area->activeSubWindow(), m_canvas) << "the operator's window stays active";
    // A nested read keeps the state of the first.
    m_windows->ShowEditingViews(true);
    m_windows->ShowEditingViews(false);
    EXPECT_TRUE(m_timeline->isVisible());
    m_windows->ShowEditingViews(false);
    EXPECT_FALSE(m_timeline->isVisible());
    EXPECT_FALSE(m_sceneGraph->isVisible());
    EXPECT_EQ(m_windows->OpenDepth(), 0);
}

TEST_F(EditingWindowsAroundARead, WindowsSwitchedOffAreNeitherMadeNorShown)
{
    m_sceneGraph = m_area->addSubWindow(new QLabel(QStringLiteral("Scene Graph")));
    m_sceneGraph->hide();
    m_windows->ShowEditingViews(true);
    EXPECT_FALSE(m_sceneGraph->isVisible());
    EXPECT_EQ(m_timeline, nullptr);
    m_windows->ShowEditingViews(false);
    EXPECT_FALSE(m_sceneGraph->isVisible());
}

} // namespace editing_windows_test
