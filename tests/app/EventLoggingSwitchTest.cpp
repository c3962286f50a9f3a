// The Config menu's logging switch in the running program: "Toggle Event
// Logging" is always enabled and checked while logging is on. Switched on,
// the log begins with "Logger Initialized" naming the program's version
// and the hardware model (read once for the run), the main window's
// message pane says where the log goes, and the system's version is
// logged; a log that cannot start shows the reason in a prompt and leaves
// the item unchecked. "Toggle Suppression of Modal Dialogs" beside it is
// checked while the suppressor is on.

#include "app/OrviaApp.h"

#include "document/commands/CommandIds.h"
#include "platform/log/LogLibrary.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/OrviaStatusBar.h"

#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

QAction* ConfigItem(CMainMenuBar& menus, uint32_t command)
{
    menus.UpdateMenu(menus.ConfigurationMenu());
    for (QAction* action : menus.ConfigurationMenu()->actions()) {
        if (action->data().isValid() && action->data().toUInt() == command)
            return action;
    }
    return nullptr;
}

// The log library's settings file (in the log capture's folder): the logs
// go to `folder`.
void PointLogsAt(const std::string& folder)
{
    orvia::test::writeFile(CLogger::ProgramFolder() + "/" + CLogger::GetConfigFileName(),
                           "[StdLog]\nFolder=" + folder + "\n");
}

TEST(OrviaAppEventLogging, TheConfigMenuSwitchesLoggingWithItsCheckMark)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::LogCapture log;
    const std::string logs = CLogger::ProgramFolder() + "/logs";
    // The program starts without logging, its log folder where none can be
    // made (below a file).
    CLogger::Instance().Enable(false);
    CLogLibrary::Instance().Shutdown();
    orvia::test::TempDir blocked;
    const std::string file = blocked.file("not-a-folder");
    orvia::test::writeFile(file, "x");
    PointLogsAt(file + "/logs");
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("ENABLE LOGGING"), 0);
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("System Model"), 6);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_NE(app.GetMainWindow(), nullptr);
    auto prompts = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(prompts);
    CMainMenuBar& menus = *app.GetMainWindow()->GetMenuBar();
    const auto choose = [&](uint32_t command) { return menus.Choose(menus.ConfigurationMenu(), command); };

    QAction* logging = ConfigItem(menus, orvia::cmd::ID_TOGGLE_EVENT_LOGGING);
    ASSERT_NE(logging, nullptr) << "the Config menu has the switch";
    EXPECT_EQ(logging->text(), QStringLiteral("Toggle Event &Logging"));
    EXPECT_TRUE(logging->isCheckable());
    EXPECT_TRUE(logging->isEnabled());
    EXPECT_FALSE(logging->isChecked());

    // The folder cannot be made: the reason, and logging stays off.
    ASSERT_TRUE(choose(orvia::cmd::ID_TOGGLE_EVENT_LOGGING));
    ASSERT_EQ(prompts->texts.size(), 1);
    EXPECT_TRUE(prompts->texts.front().startsWith(QStringLiteral("Cannot enable logger!\n\ncannot create log folder")))
        << prompts->texts.front().toStdString();
    EXPECT_FALSE(CLogger::Instance().IsEnabled());
    EXPECT_FALSE(ConfigItem(menus, orvia::cmd::ID_TOGGLE_EVENT_LOGGING)->isChecked());

    // On, off and on again: the model is read at the first switch-on only.
    PointLogsAt(logs);
    ASSERT_TRUE(choose(orvia::cmd::ID_TOGGLE_EVENT_LOGGING));
    EXPECT_TRUE(CLogger::Instance().IsEnabled());
    EXPECT_TRUE(ConfigItem(menus, orvia::cmd::ID_TOGGLE_EVENT_LOGGING)->isChecked());
    COrviaStatusBar* bar = app.GetMainWindow()->GetStatusBar();
    EXPECT_TRUE(bar->GetPaneText(0).startsWith(QStringLiteral("Logging to "))) << bar->GetPaneText(0).toStdString();
    EXPECT_LE(bar->GetPaneText(0).size(), 11 + 50) << "the path shortened";
    EXPECT_EQ(bar->GetPaneTextColor(0), 0x00C000) << "in green";
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("System Model"), 7);
    ASSERT_TRUE(choose(orvia::cmd::ID_TOGGLE_EVENT_LOGGING));
    EXPECT_FALSE(CLogger::Instance().IsEnabled());
    EXPECT_FALSE(ConfigItem(menus, orvia::cmd::ID_TOGGLE_EVENT_LOGGING)->isChecked());
    ASSERT_TRUE(choose(orvia::cmd::ID_TOGGLE_EVENT_LOGGING));
    EXPECT_TRUE(ConfigItem(menus, orvia::cmd::ID_TOGGLE_EVENT_LOGGING)->isChecked());
    EXPECT_EQ(prompts->texts.size(), 1) << "no prompt once the log starts";

    // "Toggle Suppression of Modal Dialogs", checked while on.
    QAction* suppressor = ConfigItem(menus, orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR);
    ASSERT_NE(suppressor, nullptr);
    EXPECT_TRUE(suppressor->isCheckable());
    EXPECT_FALSE(suppressor->isChecked());
    ASSERT_TRUE(choose(orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR));
    EXPECT_TRUE(ConfigItem(menus, orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR)->isChecked());
    ASSERT_TRUE(choose(orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR));
    EXPECT_FALSE(ConfigItem(menus, orvia::cmd::ID_TOGGLE_MODAL_SUPPRESSOR)->isChecked());

    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
    const std::vector<std::string> lines = log.Lines("Main");
    std::vector<std::string> first;
    for (const std::string& line : lines) {
        if (line.find("Logger Initialized - ") != std::string::npos)
            first.push_back(line.substr(line.find("Logger Initialized - ")));
    }
    ASSERT_EQ(first.size(), 2u) << "one at each switch-on";
    const std::string expected = "Logger Initialized - Orvia Pro v" ORVIA_VERSION_STRING " Orvia for Linux for Vexo";
    EXPECT_EQ(first[0], expected);
    EXPECT_EQ(first[1], expected) << "the model named at the first switch-on";
    EXPECT_EQ(log.Count("SplashScreen", "OS version "), 2u);
}

} // namespace
