// Runs the orvia program itself: headless start-up, the start-up log line, and
// a clean stop on SIGTERM.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string kProgram = orvia::test::buildDir() + "/bin/orvia";

// A child running orvia with its standard output on a pipe.
struct Child
{
    pid_t pid = -1;
    int out = -1;
};

// `environment` holds NAME=value settings the child runs with; with
// `errorsToo` its standard error goes to the same pipe.
Child Start(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
            bool errorsToo = false)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        if (errorsToo)
            dup2(fds[1], STDERR_FILENO);
        for (const std::string& setting : environment)
            putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(kProgram.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads the child's output until `text` appears, the pipe closes or 60 s pass.
std::string ReadUntil(int fd, const std::string& text)
{
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    return output;
}

int WaitExit(pid_t pid)
{
    int status = 0;
    for (int i = 0; i < 600; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(OrviaProgram, VersionPrintsAndExits)
{
    Child child = Start({"--version"});
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadUntil(child.out, "\n");
    EXPECT_NE(out.find("Orvia "), std::string::npos) << out;
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
}

TEST(OrviaProgram, HeadlessLogsStartupPrintsRendererAndStopsOnSigterm)
{
    // Logging on through the settings store the program reads.
    const std::string registry = std::getenv("ORVIA_REGISTRY");
    {
        std::ofstream reg(registry, std::ios::trunc);
        reg << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
            << "\"ENABLE LOGGING\"=dword:00000001\r\n";
    }
    Child child = Start({"--headless"});
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadUntil(child.out, "waits for SIGINT or SIGTERM");
    EXPECT_NE(out.find("OpenGL renderer: "), std::string::npos) << out;
    ASSERT_NE(out.find("waits for SIGINT or SIGTERM"), std::string::npos) << out;

    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);

    // The start-up line is in the standard log.
    const std::string logs = std::string(std::getenv("XDG_STATE_HOME")) + "/Orvia/logs";
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(logs))
        all += orvia::test::readFile(entry.path().string());
    EXPECT_NE(all.find("Logger Initialized - Orvia "), std::string::npos) << all;
    EXPECT_NE(all.find("OS version "), std::string::npos) << all;
}

// Logging asked for where no log can be written: the program says why, in
// the log library's own words, and runs on without logging.
TEST(OrviaProgram, ALoggerThatCannotStartSaysWhy)
{
    const std::string registry = std::getenv("ORVIA_REGISTRY");
    {
        std::ofstream reg(registry, std::ios::trunc);
        reg << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
            << "\"ENABLE LOGGING\"=dword:00000001\r\n";
    }
    // A file where the log folder's parent should be.
    orvia::test::TempDir dir;
    const std::string blocker = dir.file("not-a-folder");
    std::ofstream(blocker) << "x";
    Child child = Start({"--headless"}, {"XDG_STATE_HOME=" + blocker}, true);
    ASSERT_GT(child.pid, 0);
    const std::string out = ReadUntil(child.out, "waits for SIGINT or SIGTERM");
    kill(child.pid, SIGTERM);
    EXPECT_EQ(WaitExit(child.pid), 0);
    close(child.out);
    const size_t at = out.find("Cannot enable logger!\n\n");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NE(out.find("cannot create log folder", at), std::string::npos) << out;
}

} // namespace
