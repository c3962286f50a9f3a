// The start-up splash window: its status line shows each text at once, and
// a text sent while it is minimised goes nowhere.

#include "ui/SplashDlg.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

namespace {

TEST(SplashDlg, TheStatusLineShowsEachTextUnlessMinimised)
{
    orvia::test::WidgetApplication();
    CSplashDlg splash;
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    splash.show();
    splash.ShowStatus(QStringLiteral("Searching for Clip Devices..."));
    EXPECT_EQ(splash.GetStatus(), QStringLiteral("Searching for Clip Devices..."));
    splash.showMinimized();
    splash.ShowStatus(QStringLiteral("Initializing User Interface..."));
    EXPECT_EQ(splash.GetStatus(), QStringLiteral("Searching for Clip Devices..."));
}

} // namespace
