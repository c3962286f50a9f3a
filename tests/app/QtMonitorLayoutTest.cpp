// The monitors a saved window must lie on: Qt's screens as the application
// publishes them, and the virtual output's window brought back onto them
// when its saved placement lies where no monitor is.

#include "app/QtMonitorLayout.h"

#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

namespace {

class QtMonitors : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance())
            return;
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "orvia_tests_app";
        static char* argv[] = {name, nullptr};
        // Lives as long as the test program.
        new QGuiApplication(argc, argv);
    }
    // A window section saved at `left`, `top` (640 x 360).
    static void SavePlacement(const QString& section, int left, int top)
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileInt(section, QStringLiteral("Left"), left);
        store.WriteProfileInt(section, QStringLiteral("Top"), top);
        store.WriteProfileInt(section, QStringLiteral("Right"), left + 640);
        store.WriteProfileInt(section, QStringLiteral("Bottom"), top + 360);
    }

    orvia::QtMonitorLayout m_layout;
};

TEST_F(QtMonitors, TheScreensOfTheApplicationAreTheMonitors)
{
    const std::vector<QRect> rects = m_layout.GetMonitorRects();
    ASSERT_FALSE(rects.empty()) << "the offscreen platform has one screen";
    EXPECT_TRUE(orvia::IsRectOnAnyMonitor(QRect(50000, 50000, 10, 10))) << "no layout installed: taken as seen";
    orvia::ScopedService<orvia::IMonitorLayout> service(&m_layout);
    EXPECT_TRUE(orvia::IsRectOnAnyMonitor(rects.front().adjusted(10, 10, -10, -10)));
    EXPECT_FALSE(orvia::IsRectOnAnyMonitor(QRect(50000, 50000, 10, 10)));
}

TEST_F(QtMonitors, AWindowSavedOffEveryMonitorOpensWhereItCanBeSeen)
{
    orvia::ScopedService<orvia::IMonitorLayout> service(&m_layout);
    const QRect screen = m_layout.GetMonitorRects().front();
    const QString section = QStringLiteral("Monitor test window");
    orvia::CVirtualOutputWnd window(section, nullptr);

    SavePlacement(section, screen.left() + 20, screen.top() + 30);
    EXPECT_EQ(window.LoadPlacement(), QRect(screen.left() + 20, screen.top() + 30, 640, 360)) << "on a monitor: kept";

    SavePlacement(section, 50000, 50000);
    EXPECT_EQ(window.LoadPlacement(), QRect(100, 100, 640, 360)) << "moved back, its size kept";

    // Its title bar above the work area cannot be reached: moved back too.
    SavePlacement(section, screen.left() + 20, screen.top());
    EXPECT_EQ(window.LoadPlacement(), QRect(100, 100, 640, 360)) << "top on the work area's top edge";
}

} // namespace
