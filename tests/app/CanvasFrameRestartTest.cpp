// The canvas window keeps its size from start to start: the program of this
// test is started three times in a row on one settings file (each start a
// process of its own, offscreen, with its windows), its main window closed
// as the operator closes it; each start shows the canvas frame where and as
// large as the one before left it.

#include "app/OrviaApp.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace canvas_frame_restart_test {

// Set in the started copies: the settings file the starts share, and where
// a start writes the canvas frame's place.
constexpr const char* kSharedSettings = "ORVIA_TEST_SHARED_REGISTRY";
constexpr const char* kPlaceFile = "ORVIA_TEST_CANVAS_PLACE";
constexpr int kStarts = 3;

// One start of the program on the shared settings: the canvas frame's place
// once the main window shows, written to the place file; the main window
// closed, the program ended and its settings given back.
void StartShowAndClose(const std::string& shared, const std::string& placeFile)
{
    const std::string own = std::getenv("ORVIA_REGISTRY");
    if (std::filesystem::exists(shared))
        std::filesystem::copy_file(shared, own, std::filesystem::copy_options::overwrite_existing);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ::unsetenv("DISPLAY");
        if (!app.GetCanvasView())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        CMainFrameWnd* window = app.GetMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
        QApplication::processEvents();
        const QRect place = window->GetCanvasFrame()->geometry();
        std::ofstream(placeFile) << place.x() << ' ' << place.y() << ' ' << place.width() << ' ' << place.height();
        window->close();
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    std::filesystem::copy_file(own, shared, std::filesystem::copy_options::overwrite_existing);
}

// Runs this test program's own case in a process of its own for one start;
// the canvas frame's place it saw, empty when the start failed.
std::vector<int> StartCopy(const std::string& shared, const std::string& placeFile)
{
    std::filesystem::remove(placeFile);
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::setenv(kSharedSettings, shared.c_str(), 1);
        ::setenv(kPlaceFile, placeFile.c_str(), 1);
        const std::string filter = "--gtest_filter=CanvasFrameRestart.*";
        execl("/proc/self/exe", "orvia_tests_app", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<int> place;
    std::ifstream in(placeFile);
    for (int value = 0; in >> value;)
        place.push_back(value);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return place;
}

TEST(CanvasFrameRestart, TheCanvasWindowKeepsItsSizeFromStartToStart)
{
    const char* shared = std::getenv(kSharedSettings);
    const char* placeFile = std::getenv(kPlaceFile);
    if (shared && placeFile) {
        StartShowAndClose(shared, placeFile);
        return;
    }
    const orvia::test::TempDir dir;
    std::vector<std::vector<int>> places;
    for (int start = 0; start < kStarts; ++start) {
        places.push_back(StartCopy(dir.file("registry.reg"), dir.file("place")));
        ASSERT_EQ(places.back().size(), 4u) << "start " << start + 1 << " showed no canvas frame";
    }
    for (int start = 1; start < kStarts; ++start)
        EXPECT_EQ(places[start], places[0]) << "start " << start + 1 << " (x, y, width, height)";
}

} // namespace canvas_frame_restart_test
