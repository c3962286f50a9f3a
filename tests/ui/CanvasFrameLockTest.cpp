// The canvas frame's size and position lock in the main window: with
// "LOCK CANVAS" on, a press on the frame's title bar or border and the
// system menu's minimise and maximise are dropped with the status text;
// without it they run, and free sizing follows the command.

#include "ui/CanvasFrameLock.h"

#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"
#include "views/MfcglView.h"
#include "views/ViewScale.h"

#include "support/WidgetApplication.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kLockedText = QStringLiteral("Size and Position of Canvas are Locked");

class CanvasFrameLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_core = std::make_unique<orvia::CMainFrame>();
        m_frame = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_frame->OnCreate());
        m_frame->AddCanvasView(new CMfcglView(nullptr));
        ASSERT_NE(m_frame->GetCanvasFrameLock(), nullptr);
        m_frame->GetCanvasFrame()->setGeometry(20, 30, 400, 300);
    }

    void Lock(bool on) { m_core->Preferences().Set(orvia::PrefInt::LockCanvas, on ? 1 : 0); }
    QString StatusText() const { return m_frame->GetStatusBar()->GetPaneText(0); }

    // Sends a left press (or double click) at a point of the canvas frame;
    // true when the frame took it.
    bool Press(const QPoint& at, QEvent::Type type = QEvent::MouseButtonPress)
    {
        QMdiSubWindow* canvas = m_frame->GetCanvasFrame();
        QMouseEvent press(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), canvas->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &release);
        return press.isAccepted();
    }
    QPoint TitleBarPoint() const
    {
        const QRect contents = m_frame->GetCanvasFrame()->widget()->geometry();
        return QPoint(contents.center().x(), contents.top() / 2);
    }
    QAction* MenuEntry(const char* text) const
    {
        for (QAction* action : m_frame->GetCanvasFrame()->systemMenu()->actions()) {
            if (action->text() == QString::fromLatin1(text))
                return action;
        }
        return nullptr;
    }

    std::unique_ptr<orvia::CMainFrame> m_core;
    std::unique_ptr<CMainFrameWnd> m_frame;
};

TEST_F(CanvasFrameLock, TheLockDropsSizingMovingMinimisingAndMaximising)
{
    Lock(true);
    CCanvasFrameLock& lock = *m_frame->GetCanvasFrameLock();
    for (uint32_t command : {CCanvasFrameLock::kSize, CCanvasFrameLock::kMove, CCanvasFrameLock::kMinimize,
                             CCanvasFrameLock::kMaximize, CCanvasFrameLock::kMove | 0x2u}) {
        m_frame->ShowStatusMessage(QString());
        EXPECT_FALSE(lock.OnSysCommand(command)) << std::hex << command;
        EXPECT_EQ(StatusText(), kLockedText);
    }
    EXPECT_EQ(lock.GetDroppedCount(), 5);
    EXPECT_TRUE(lock.OnSysCommand(CCanvasFrameLock::kRestore)) << "restore is not locked";
}

TEST_F(CanvasFrameLock, ALockedFrameStaysWhereItIs)
{
    Lock(true);
    const QRect before = m_frame->GetCanvasFrame()->geometry();
    const int32_t dropped = m_frame->GetCanvasFrameLock()->GetDroppedCount();
    Press(TitleBarPoint());
    EXPECT_EQ(m_frame->GetCanvasFrameLock()->GetDroppedCount(), dropped + 1) << "a drag of the title bar";
    EXPECT_EQ(StatusText(), kLockedText);
    Press(TitleBarPoint(), QEvent::MouseButtonDblClick);
    EXPECT_EQ(m_frame->GetCanvasFrameLock()->GetDroppedCount(), dropped + 2) << "a double click to maximise";
    QAction* maximize = MenuEntry("Ma&ximize");
    ASSERT_NE(maximize, nullptr);
    maximize->trigger();
    EXPECT_FALSE(m_frame->GetCanvasFrame()->isMaximized());
    EXPECT_EQ(m_frame->GetCanvasFrame()->geometry(), before);
    // A press on the frame's contents is the view's, not a frame command.
    const QPoint inside = m_frame->GetCanvasFrame()->widget()->geometry().center();
    Press(inside);
    EXPECT_EQ(m_frame->GetCanvasFrameLock()->GetDroppedCount(), dropped + 3);
}

TEST_F(CanvasFrameLock, UnlockedTheCommandsRunAndFreeSizingFollowsThem)
{
    Lock(false);
    CCanvasFrameLock& lock = *m_frame->GetCanvasFrameLock();
    struct Case
    {
        uint32_t command;
        bool freeSizing;
    };
    for (const Case& c : {Case{CCanvasFrameLock::kSize, true}, Case{CCanvasFrameLock::kMaximize, false},
                          Case{CCanvasFrameLock::kMove, true}, Case{CCanvasFrameLock::kRestore, false},
                          Case{CCanvasFrameLock::kMinimize, false}, Case{0xF100, true}}) {
        EXPECT_TRUE(lock.OnSysCommand(c.command));
        EXPECT_EQ(lock.IsFreeSizing(), c.freeSizing) << std::hex << c.command;
    }
    EXPECT_EQ(lock.GetDroppedCount(), 0);

    QAction* maximize = MenuEntry("Ma&ximize");
    QAction* restore = MenuEntry("&Restore");
    ASSERT_NE(maximize, nullptr);
    ASSERT_NE(restore, nullptr);
    maximize->trigger();
    EXPECT_TRUE(m_frame->GetCanvasFrame()->isMaximized());
    restore->trigger();
    EXPECT_FALSE(m_frame->GetCanvasFrame()->isMaximized());
    EXPECT_EQ(MenuEntry("&Close"), nullptr) << "the canvas frame is not closed by the user";
    EXPECT_EQ(lock.GetDroppedCount(), 0);
}

TEST_F(CanvasFrameLock, ADragOfTheBorderCannotGrowTheFrameBeyondTheCanvas)
{
    Lock(false);
    QMdiSubWindow* canvas = m_frame->GetCanvasFrame();
    CMfcglView* view = m_frame->GetCanvasView();
    ASSERT_NE(view, nullptr);
    // The main frame's canvas standard, as the program installs it.
    orvia::ScopedService<orvia::IMessageFrame> frameService(m_core.get());
    const CS standard = view->GetCanvasCS();
    ASSERT_GT(standard.width, 100);
    const QSize square(orvia::SquarePixelWidth(standard), standard.height);
    const QSize expected = canvas->size() - view->size() + square;
    EXPECT_EQ(m_frame->GetCanvasFrameLock()->MaximumFrameSize(), expected);

    // A press on the left border starts a size: the limit holds.
    const QRect contents = canvas->widget()->geometry();
    Press(QPoint(contents.left() - 1, contents.center().y()));
    EXPECT_TRUE(m_frame->GetCanvasFrameLock()->IsFreeSizing());
    EXPECT_EQ(canvas->maximumSize(), expected);

    // Maximised, the frame takes the whole area.
    QAction* maximize = MenuEntry("Ma&ximize");
    ASSERT_NE(maximize, nullptr);
    maximize->trigger();
    EXPECT_TRUE(canvas->isMaximized());
    EXPECT_EQ(canvas->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

} // namespace
