// The program started on a display under xvfb-run with logging on: the
// start-up steps show on the splash and reach the log on "SplashScreen" in
// order, each also on the debugger echo ("Splash Status <time>: <text>");
// the texts after the splash reach the shown main window's status line.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string kSplashProgram = orvia::test::buildDir() + "/bin/orvia";

std::string SplashLogsFolder()
{
    return std::string(std::getenv("XDG_STATE_HOME")) + "/Orvia/logs";
}

// The texts of the log records of `channel` (records: time, level, channel,
// source, text, separated by tabs).
std::vector<std::string> SplashChannelLines(const std::string& channel)
{
    std::vector<std::string> lines;
    if (!std::filesystem::exists(SplashLogsFolder()))
        return lines;
    for (const auto& entry : std::filesystem::directory_iterator(SplashLogsFolder())) {
        std::istringstream in(orvia::test::readFile(entry.path().string()));
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab; fields.size() < 4 && (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            if (fields.size() == 4 && fields[2] == channel)
                lines.push_back(line.substr(start));
        }
    }
    return lines;
}

// The position of the first line ending with `text` from `from` on, or npos.
size_t FindSplashLine(const std::vector<std::string>& lines, const std::string& text, size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
            return i;
    }
    return std::string::npos;
}

TEST(SplashProgram, StartUpOnADisplayLogsEachStepOnTheSplashAndTheRestOnTheStatusLine)
{
    std::filesystem::remove_all(SplashLogsFolder());
    {
        std::ofstream reg(std::getenv("ORVIA_REGISTRY"), std::ios::trunc);
        reg << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
            << "\"ENABLE LOGGING\"=dword:00000001\r\n\r\n";
    }
    int errors[2];
    ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);
        dup2(errors[1], STDERR_FILENO);
        ::setenv("ORVIA_LOG_STDERR", "1", 1);
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("DISPLAY");
        execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", kSplashProgram.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errors[1]);
    std::string echo;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool started = false;
    while (!started && std::chrono::steady_clock::now() < deadline) {
        pollfd p{errors[0], POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char buffer[1024];
            const ssize_t n = read(errors[0], buffer, sizeof buffer);
            if (n > 0)
                echo.append(buffer, static_cast<size_t>(n));
        }
        started = FindSplashLine(SplashChannelLines("StatusText"), "Processing startup info...") != std::string::npos;
    }
    kill(-child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(child, &status, WNOHANG) != child; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(-child, SIGKILL);
    waitpid(child, &status, WNOHANG);
    close(errors[0]);

    ASSERT_TRUE(started) << "the main window's status line never got the last start-up text\n" << echo;
    const std::vector<std::string> splash = SplashChannelLines("SplashScreen");
    size_t at = 0;
    for (const char* text : {"Splash: Reading hardware settings from registry...", "Splash: Searching for Clip Devices...",
                             "Splash: Initializing User Interface...", "Splash: Checking for off-screen windows..."}) {
        const size_t found = FindSplashLine(splash, text, at);
        ASSERT_NE(found, std::string::npos) << text;
        at = found;
    }
    EXPECT_NE(FindSplashLine(splash, "Splash: Initializing toolbars..."), std::string::npos) << "the main window's";
    EXPECT_EQ(FindSplashLine(splash, "Processing startup info..."), std::string::npos)
        << "after the splash the text goes to the status line";
    EXPECT_NE(echo.find("Splash Status "), std::string::npos);
    EXPECT_NE(echo.find(": Initializing User Interface...\n"), std::string::npos) << echo;
}

} // namespace
