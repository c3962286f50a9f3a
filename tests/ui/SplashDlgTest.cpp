// The start-up splash window: its status line shows each text at once, and
// a text sent while it is minimised goes nowhere; it takes its picture's size
// and a timed splash closes itself.

#include "ui/SplashDlg.h"

#include "support/WidgetApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QPointer>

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

namespace {

TEST(SplashDlg, TheWindowTakesThePicturesSizeAboutItsCentre)
{
    orvia::test::WidgetApplication();
    CSplashDlg splash;
    ASSERT_TRUE(splash.HasPicture());
    EXPECT_EQ(splash.PictureSize(), QSize(600, 350));
    EXPECT_EQ(splash.size(), QSize(600, 350));
    // An empty line clears the status line.
    splash.show();
    EXPECT_TRUE(splash.ShowStatus(QStringLiteral("Initializing macros...")));
    EXPECT_TRUE(splash.ShowStatus(QString()));
    EXPECT_EQ(splash.GetStatus(), QString());
    // Without the picture the window keeps its size.
    const QSize before = splash.size();
    splash.LoadSplashImage(1);
    EXPECT_FALSE(splash.HasPicture());
    EXPECT_EQ(splash.size(), before);
}

TEST(SplashDlg, ATimedSplashClosesItself)
{
    orvia::test::WidgetApplication();
    QPointer<CSplashDlg> splash = new CSplashDlg(50);
    splash->show();
    QElapsedTimer waited;
    waited.start();
    while (splash && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    EXPECT_FALSE(splash);
}

} // namespace
