// Child processes: started from absolute paths only, waited for with a
// time-out, ended without reaching strangers.

#include "platform/ipc/Process.h"
#include "platform/ipc/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace orvia {
namespace {

using test::kLivenessMs;

struct RunCase
{
    std::string path;
    std::vector<std::string> args;
    int exitCode;
};

TEST(Process, ExitCodesComeBack)
{
    const RunCase cases[] = {
        {"/bin/true", {}, 0},
        {"/bin/false", {}, 1},
        {"/bin/sh", {"-c", "exit 3"}, 3},
        {"/bin/sh", {"-c", "kill -TERM $$"}, 128 + SIGTERM},
    };
    for (const RunCase& c : cases) {
        std::string error;
        const pid_t pid = SpawnProcess(c.path, c.args, {}, &error);
        ASSERT_GT(pid, 0) << c.path << ": " << error;
        int code = -1;
        EXPECT_EQ(WaitProcess(pid, kLivenessMs, &code, &error), IpcStatus::Ok) << error;
        EXPECT_EQ(code, c.exitCode) << c.path;
        EXPECT_EQ(WaitProcess(pid, 0, &code, &error), IpcStatus::Error) << "already reaped";
    }
}

TEST(Process, OnlyAbsolutePathsAndCleanTextAreStarted)
{
    struct Case
    {
        std::string path;
        std::vector<std::string> args;
        std::optional<std::vector<std::string>> environment;
    };
    const Case cases[] = {
        {"true", {}, {}},
        {"bin/true", {}, {}},
        {"./true", {}, {}},
        {"", {}, {}},
        {"/nonexistent/program", {}, {}},
        {std::string("/bin/true\0x", 11), {}, {}},
        {"/bin/true", {std::string("a\0b", 3)}, {}},
        {"/bin/true", {}, std::vector<std::string>{"NOEQUALS"}},
        {"/bin/true", {}, std::vector<std::string>{"=value"}},
    };
    for (const Case& c : cases) {
        SpawnOptions options;
        options.environment = c.environment;
        std::string error;
        EXPECT_EQ(SpawnProcess(c.path, c.args, options, &error), -1) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
    }
}

TEST(Process, EnvironmentIsTheCallersChoice)
{
    std::string error;
    SpawnOptions options;
    options.environment = std::vector<std::string>{"ORVIA_PROBE=yes"};
    const pid_t pid = SpawnProcess("/bin/sh", {"-c", "test \"$ORVIA_PROBE\" = yes && test -z \"$HOME\""}, options, &error);
    ASSERT_GT(pid, 0) << error;
    int code = -1;
    ASSERT_EQ(WaitProcess(pid, kLivenessMs, &code), IpcStatus::Ok);
    EXPECT_EQ(code, 0);
}

TEST(Process, ChildInheritsNoDescriptorAndNoIgnoredSignal)
{
    // A descriptor opened without close-on-exec still stays behind.
    const int leaky = open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 3);
    const std::string probe = "test ! -e /proc/self/fd/" + std::to_string(leaky);
    // An ignored SIGPIPE here must be the default again in the child.
    struct sigaction previous{};
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    const pid_t noFd = SpawnProcess("/bin/sh", {"-c", probe});
    const pid_t pipe = SpawnProcess("/bin/sh", {"-c", "kill -PIPE $$"});
    sigaction(SIGPIPE, &previous, nullptr);
    close(leaky);
    int code = -1;
    ASSERT_EQ(WaitProcess(noFd, kLivenessMs, &code), IpcStatus::Ok);
    EXPECT_EQ(code, 0) << "descriptor " << leaky << " reached the child";
    ASSERT_EQ(WaitProcess(pipe, kLivenessMs, &code), IpcStatus::Ok);
    EXPECT_EQ(code, 128 + SIGPIPE);
}

TEST(Process, WaitTimesOutOnASleepingChildThatIsThenEnded)
{
    std::string error;
    SpawnOptions quiet;
    quiet.silenceStdio = true;
    const pid_t pid = SpawnProcess("/bin/sleep", {"60"}, quiet, &error);
    ASSERT_GT(pid, 0) << error;
    int code = -1;
    EXPECT_EQ(WaitProcess(pid, 0, &code), IpcStatus::TimedOut);
    EXPECT_EQ(WaitProcess(pid, 20, &code), IpcStatus::TimedOut);
    ASSERT_TRUE(TerminateProcess(pid, kLivenessMs, &code, &error)) << error;
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_FALSE(TerminateProcess(pid, 0, &code, &error)) << "already reaped: the number may be someone else's now";
}

TEST(Process, ChildThatIgnoresTerminateIsKilled)
{
    SpawnOptions options;
    options.silenceStdio = true;
    options.newProcessGroup = true;
    const pid_t pid = SpawnProcess("/bin/sh", {"-c", "trap '' TERM; while :; do sleep 1; done"}, options);
    ASSERT_GT(pid, 0);
    int code = -1;
    ASSERT_TRUE(TerminateProcess(pid, 0, &code));
    EXPECT_EQ(code, 128 + SIGKILL);
}

TEST(Process, StrangersAreNeverSignalled)
{
    std::string error;
    EXPECT_FALSE(TerminateProcess(getpid(), 0, nullptr, &error));
    EXPECT_NE(error.find("not a child"), std::string::npos) << error;
    EXPECT_FALSE(TerminateProcess(1, 0));
    EXPECT_FALSE(TerminateProcess(0, 0));
    EXPECT_FALSE(TerminateProcess(-1, 0));
    EXPECT_EQ(WaitProcess(getpid(), 0), IpcStatus::Error);
    EXPECT_EQ(WaitProcess(-1, 0), IpcStatus::Error);
}

} // namespace
} // namespace orvia
