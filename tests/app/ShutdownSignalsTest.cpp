// The shutdown signals end the program whatever its user-interface thread
// does. Each case runs in a child process (a forced exit ends the process):
// the child blocks the signals as main does, starts the watch and then
// plays a user-interface thread that is stuck, or one that finishes its
// shutdown in time; the parent sends the signals and reads what the child
// left in a folder: whether the stop request was raised, the loop asked to
// quit and the settings saved, and how the child ended.

#include "app/ShutdownSignals.h"
#include "app/SignalWaiter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

enum class UiThread
{
    Stuck,           // never finishes its shutdown
    FinishesQuickly, // finishes 100 ms after the quit was asked for
    EndsUnasked,     // ends on its own, with no signal: the watch, asleep, is woken to end
};

void Touch(const std::string& path)
{
    std::ofstream(path).put('1');
}

// The child: never returns.
[[noreturn]] void RunChild(UiThread ui, const orvia::test::TempDir& folder)
{
    orvia::SignalWaiter::Block();
    orvia::StopRequest stop;
    std::atomic<bool> quitAsked{false};
    {
        orvia::CShutdownSignals signals(
            stop, [&] { quitAsked.store(true); }, [&] { Touch(folder.file("settings")); });
        Touch(folder.file("ready"));
        while (ui != UiThread::EndsUnasked && !quitAsked.load())
            std::this_thread::sleep_for(5ms);
        if (stop.IsRaised())
            Touch(folder.file("stop"));
        if (ui == UiThread::Stuck) {
            for (;;)
                std::this_thread::sleep_for(1s);
        }
        std::this_thread::sleep_for(100ms);
    }
    _exit(3);   // a shutdown that finished: the process ends on its own terms
}

struct Outcome
{
    int exitCode = -1;
    std::chrono::milliseconds took{};
    bool stop = false;
    bool settings = false;
};

Outcome RunCase(UiThread ui, int signals, std::chrono::milliseconds apart)
{
    orvia::test::TempDir folder;
    const pid_t pid = fork();
    if (pid == 0)
        RunChild(ui, folder);
    Outcome outcome;
    while (!std::filesystem::exists(folder.file("ready")))
        std::this_thread::sleep_for(5ms);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < signals; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(apart);
        kill(pid, SIGTERM);
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() - start > 30s) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(2ms);
    }
    outcome.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.stop = std::filesystem::exists(folder.file("stop"));
    outcome.settings = std::filesystem::exists(folder.file("settings"));
    return outcome;
}

TEST(ShutdownSignals, TheProgramEndsWithinTwoSecondsWhateverTheUserInterfaceThreadDoes)
{
    struct Case
    {
        const char* what;
        UiThread ui;
        int signals;
        std::chrono::milliseconds apart;
        int exitCode;
        bool settingsFromTheSignalThread;
        std::chrono::milliseconds within;
    };
    const Case cases[] = {
        // The grace runs out: exit 0 from the signal thread, settings saved.
        {"a stuck thread", UiThread::Stuck, 1, 0ms, 0, true, 2000ms},
        // A second signal does not wait for the grace.
        {"a stuck thread and a second signal", UiThread::Stuck, 2, 200ms, 0, true, 1000ms},
        // A shutdown that finishes in time is left to finish.
        {"a shutdown in time", UiThread::FinishesQuickly, 1, 0ms, 3, false, 1500ms},
        // No signal: the watch sleeps until the program ends, and then ends
        // (woken, as it waits with no time limit) without asking for a quit.
        {"no signal", UiThread::EndsUnasked, 0, 0ms, 3, false, 30000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = RunCase(c.ui, c.signals, c.apart);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_LT(outcome.took, c.within);
        EXPECT_EQ(outcome.stop, c.signals > 0) << "the stop request is raised before the quit, and only on a signal";
        EXPECT_EQ(outcome.settings, c.settingsFromTheSignalThread);
    }
}

} // namespace
