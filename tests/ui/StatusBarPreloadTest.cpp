// A frame buffer's preload on the main window's status bar: busy with a
// progress over its frames, its texts in the first pane, at once from the
// user-interface thread and handed over from an automation call's thread.

#include "ui/StatusBarPreload.h"

#include "ui/MainFrameIds.h"
#include "ui/OrviaStatusBar.h"

#include "support/WidgetApplication.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(StatusBarPreload, ShowsThePreloadsFramesAndTextsFromAnyThread)
{
    orvia::test::WidgetApplication();
    COrviaStatusBar bar;
    ASSERT_TRUE(bar.SetIndicators(orvia::ui::MainFramePanes()));
    CStatusBarPreload preload(bar);
    orvia::IPreloadStatusBar& port = preload;

    port.SetBusy(true, 12);
    port.ShowText(QStringLiteral("Preloading 12f on FB1"));
    EXPECT_EQ(bar.cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(bar.IsProgressShown());
    EXPECT_EQ(bar.GetProgressRange(), 12) << "the range is the frames to preload";
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("Preloading 12f on FB1"));
    port.ShowProgress(5);
    EXPECT_EQ(bar.GetProgressControl()->value(), 5);
    port.SetBusy(false, 0);
    port.ShowText(QStringLiteral("Animation preloaded on FB1"));
    EXPECT_FALSE(bar.IsProgressShown());
    EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("Animation preloaded on FB1"));

    std::thread automation([&port] {
        port.SetBusy(true, 3);
        port.ShowProgress(2);
        port.ShowText(QStringLiteral("Preloading 3f on FB2"));
    });
    automation.join();
    EXPECT_FALSE(bar.IsProgressShown()) << "not touched from the preloading thread";
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.IsProgressShown());
    EXPECT_EQ(bar.GetProgressControl()->value(), 2);
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("Preloading 3f on FB2"));
}

} // namespace
