// The running program's status bar: the CAP and NUM panes follow the
// keyboards' lock lights the program reads (the folder of "Keyboard Lights
// Folder", here a temporary one standing in for the kernel's), and a text
// shown twice in the message pane paints it once.

#include "app/OrviaApp.h"

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void LightKeyboard(const orvia::test::TempDir& lights, const std::string& name, const char* brightness)
{
    std::filesystem::create_directories(lights.file(name));
    orvia::test::writeFile(lights.file(name) + "/brightness", brightness);
}

// Counts the paints of the widget it watches.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// The loop runs until what is waiting has been painted.
void SettlePaints()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(OrviaAppStatusBar, TheLockPanesShowTheKeyboardsLightsAndATextShownTwicePaintsOnce)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::TempDir lights;
    LightKeyboard(lights, "input3::capslock", "1\n");
    LightKeyboard(lights, "input3::numlock", "0\n");
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Keyboard Lights Folder"),
                                                  QString::fromStdString(lights.path()));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    COrviaStatusBar* bar = window->GetStatusBar();
    const int caps = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_CAPS);
    const int num = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_NUM);

    app.OnIdle();
    EXPECT_TRUE(bar->GetPaneRecord(caps)->enabled) << "input3::capslock is lit";
    EXPECT_FALSE(bar->GetPaneRecord(num)->enabled);
    EXPECT_FALSE(bar->HasPaneIcon(num));
    std::filesystem::remove_all(lights.file("input3::capslock"));
    std::filesystem::remove_all(lights.file("input3::numlock"));
    app.OnIdle();
    EXPECT_FALSE(bar->GetPaneRecord(caps)->enabled) << "without lights both are off";
    EXPECT_FALSE(bar->GetPaneRecord(num)->enabled);

    ASSERT_TRUE(window->isVisible());
    PaintCounter counter;
    bar->GetPaneLabel(0)->installEventFilter(&counter);
    SettlePaints();
    const int before = counter.paints;
    app.GetMainFrame()->ShowStatusText(QStringLiteral("Ready for air"));
    SettlePaints();
    const int shown = counter.paints;
    EXPECT_GT(shown, before) << "the new text is painted";
    app.GetMainFrame()->ShowStatusText(QStringLiteral("Ready for air"));
    SettlePaints();
    EXPECT_EQ(counter.paints, shown) << "the same text again paints nothing";
    EXPECT_EQ(bar->GetPaneLabel(0)->text(), QStringLiteral("Ready for air"));
    bar->GetPaneLabel(0)->removeEventFilter(&counter);

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
