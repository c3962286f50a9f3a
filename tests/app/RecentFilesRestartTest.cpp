// The File menu's recent files from start to start: the program of this
// test is started twice on one settings file (each start a process of its
// own, offscreen, with its windows). The first start opens three messages
// by File Open; its File menu lists them newest first as "&1 " to "&3 ",
// and so does the second start's before anything is opened. A start on a
// desktop whose settings forbid a history of recent documents lists none
// and leaves the stored list as it was.

#include "app/OrviaApp.h"
#include "document/RecentFileList.h"
#include "document/TimelineDoc.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace recent_files_restart_test {

// Set in the started copies: the settings file the starts share, the
// folder of the messages, where a start writes its File menu and whether
// it opens the messages first.
constexpr const char* kRecentSharedSettings = "ORVIA_TEST_SHARED_REGISTRY";
constexpr const char* kRecentFolder = "ORVIA_TEST_RECENT_FOLDER";
constexpr const char* kRecentMenuFile = "ORVIA_TEST_RECENT_MENU";
constexpr const char* kRecentOpens = "ORVIA_TEST_RECENT_OPENS";
// The desktop's settings folder of a start, when it has one of its own
// (the test program sets its own XDG_CONFIG_HOME when it starts).
constexpr const char* kRecentDesktopSettings = "ORVIA_TEST_RECENT_DESKTOP";
const char* const kRecentMessages[] = {"00000001.orv", "00000002.orv", "00000003.orv"};

// One start: with `opens`, the three messages opened by File Open in turn;
// then the File menu's items written to the menu file, one a line.
void StartAndListRecentFiles(const std::string& shared, const std::string& folder, const std::string& menuFile,
                             bool opens)
{
    const std::string own = std::getenv("ORVIA_REGISTRY");
    if (std::filesystem::exists(shared))
        std::filesystem::copy_file(shared, own, std::filesystem::copy_options::overwrite_existing);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    if (const char* desktop = std::getenv(kRecentDesktopSettings))
        ::setenv("XDG_CONFIG_HOME", desktop, 1);
    // Names in the current folder are shown by their file names.
    QDir::setCurrent(QString::fromStdString(folder));
    orvia::test::ProgramArguments commandLine;
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ::unsetenv("DISPLAY");
        if (!app.GetCanvasView())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        // The start-up sized the list.
        ASSERT_EQ(app.GetTimelineDoc()->RecentFiles().Size(), CRecentFileList::kDefaultSize);
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        CMainFrameWnd* window = app.GetMainWindow();
        ASSERT_NE(window, nullptr);
        CMainMenuBar* menus = window->GetMenuBar();
        ASSERT_NE(menus, nullptr);
        QMenu* file = menus->FileMenu();
        for (const char* message : kRecentMessages) {
            if (!opens)
                break;
            const QString path = QString::fromStdString(folder + "/" + message);
            app.DocManager().SetAnswer([path](QFileDialog& dialog) {
                dialog.selectFile(path);
                return true;
            });
            menus->UpdateMenu(file);
            ASSERT_TRUE(menus->Choose(file, orvia::cmd::ID_FILE_OPEN)) << message;
        }
        menus->UpdateMenu(file);
        std::ofstream out(menuFile);
        for (const QAction* action : file->actions())
            out << (action->isSeparator() ? std::string("-") : action->text().toStdString()) << '\n';
        out.close();
        window->close();
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    std::filesystem::copy_file(own, shared, std::filesystem::copy_options::overwrite_existing);
}

// Runs this test's own case in a process of its own for one start; the
// File menu it listed, empty when the start failed.
// `desktopSettings`, when given, is the desktop's settings folder of the start.
std::vector<std::string> StartRecentCopy(const std::string& shared, const std::string& folder,
                                         const std::string& menuFile, bool opens,
                                         const std::string& desktopSettings = {})
{
    std::filesystem::remove(menuFile);
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::setenv(kRecentSharedSettings, shared.c_str(), 1);
        ::setenv(kRecentFolder, folder.c_str(), 1);
        ::setenv(kRecentMenuFile, menuFile.c_str(), 1);
        ::setenv(kRecentOpens, opens ? "1" : "0", 1);
        if (!desktopSettings.empty())
            ::setenv(kRecentDesktopSettings, desktopSettings.c_str(), 1);
        const std::string filter = "--gtest_filter=RecentFilesRestart.*";
        execl("/proc/self/exe", "orvia_tests_app", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::string> items;
    std::ifstream in(menuFile);
    for (std::string line; std::getline(in, line);)
        items.push_back(line);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return items;
}

// The recent-file items of a File menu: those between the separators
// after "Export to S&till Store".
std::vector<std::string> RecentItems(const std::vector<std::string>& menu)
{
    auto item = std::find(menu.begin(), menu.end(), std::string("Import from &Varanox!"));
    if (item == menu.end() || ++item == menu.end() || *item != "-")
        return {};
    std::vector<std::string> items;
    for (++item; item != menu.end() && *item != "-"; ++item)
        items.push_back(*item);
    return items;
}

TEST(RecentFilesRestart, ThreeMessagesOpenedByFileOpenAreListedNewestFirstAndAgainAfterARestart)
{
    const char* shared = std::getenv(kRecentSharedSettings);
    if (shared) {
        StartAndListRecentFiles(shared, std::getenv(kRecentFolder), std::getenv(kRecentMenuFile),
                                std::string(std::getenv(kRecentOpens)) == "1");
        return;
    }
    const orvia::test::TempDir dir;
    const std::string folder = dir.file("messages");
    std::filesystem::create_directories(folder);
    for (const char* message : kRecentMessages)
        std::ofstream(folder + "/" + message, std::ios::binary).close();
    const std::vector<std::string> expected = {"&1 00000003.orv", "&2 00000002.orv", "&3 00000001.orv"};
    const std::vector<std::string> first = StartRecentCopy(dir.file("registry.reg"), folder, dir.file("menu"), true);
    ASSERT_FALSE(first.empty()) << "the first start failed";
    EXPECT_EQ(RecentItems(first), expected);
    const std::vector<std::string> second = StartRecentCopy(dir.file("registry.reg"), folder, dir.file("menu"), false);
    ASSERT_FALSE(second.empty()) << "the second start failed";
    EXPECT_EQ(RecentItems(second), expected);

    // The desktop keeps no recent documents: the File menu lists none, even
    // after three opens, and the stored list is left for a later start.
    const std::string desktop = dir.file("desktop");
    std::filesystem::create_directories(desktop + "/gtk-3.0");
    std::ofstream(desktop + "/gtk-3.0/settings.ini") << "[Settings]\ngtk-recent-files-enabled=false\n";
    const std::vector<std::string> forbidden =
        StartRecentCopy(dir.file("registry.reg"), folder, dir.file("menu"), true, desktop);
    ASSERT_FALSE(forbidden.empty()) << "the start on the private desktop failed";
    EXPECT_EQ(RecentItems(forbidden), std::vector<std::string>{"Recent File"});
    const std::vector<std::string> fourth = StartRecentCopy(dir.file("registry.reg"), folder, dir.file("menu"), false);
    ASSERT_FALSE(fourth.empty()) << "the fourth start failed";
    EXPECT_EQ(RecentItems(fourth), expected);
}

} // namespace recent_files_restart_test
