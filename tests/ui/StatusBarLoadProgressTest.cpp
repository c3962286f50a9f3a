// A long load's progress on the main window's status bar: shown over the
// position pane at once from the user-interface thread, handed over from a
// loading thread, and gone when the load ends.

#include "ui/StatusBarLoadProgress.h"

#include "ui/OrviaStatusBar.h"
#include "ui/MainFrameIds.h"

#include "support/WidgetApplication.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(StatusBarLoadProgress, ShowsTheLoadsPositionAndEndsItFromAnyThread)
{
    orvia::test::WidgetApplication();
    COrviaStatusBar bar;
    ASSERT_TRUE(bar.SetIndicators(orvia::ui::MainFramePanes()));
    CStatusBarLoadProgress progress(bar);
    orvia::ILoadProgress& port = progress;
    port.BeginLoad(QStringLiteral("Loading flipbook from disk..."));
    EXPECT_EQ(bar.GetPaneText(0), QStringLiteral("Loading flipbook from disk..."));
    EXPECT_EQ(bar.cursor().shape(), Qt::WaitCursor) << "busy while it loads";
    port.SendProgress(4);
    EXPECT_TRUE(bar.IsProgressShown());
    EXPECT_EQ(bar.GetProgressRange(), CStatusBarLoadProgress::kRange);
    EXPECT_EQ(bar.GetProgressControl()->value(), 4);
    port.EndProgress();
    EXPECT_FALSE(bar.IsProgressShown());
    EXPECT_EQ(bar.GetProgressControl()->value(), 0);
    EXPECT_EQ(bar.cursor().shape(), Qt::ArrowCursor) << "no longer busy";

    std::thread loader([&port] { port.SendProgress(7); });
    loader.join();
    EXPECT_FALSE(bar.IsProgressShown()) << "not touched from the loading thread";
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.IsProgressShown());
    EXPECT_EQ(bar.GetProgressControl()->value(), 7);
    std::thread ender([&port] { port.EndProgress(); });
    ender.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.IsProgressShown());
}

} // namespace
