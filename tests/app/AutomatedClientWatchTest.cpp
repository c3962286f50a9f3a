// The watch on the automation client: a window (through the window probe)
// or a process (a real child process) that goes away is reported once; a
// window watch is kept for good and refuses process watches; a process that
// has already ended is not watched. In the running program a client that
// goes away makes the program leave automation and close, and the canvas
// document's Close is ignored meanwhile.

#include "app/AutomatedClientWatch.h"
#include "app/OrviaApp.h"
#include "app/SignalWaiter.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "output/ports/AutomationRunMode.h"
#include "platform/services/ServiceSlot.h"

#include "support/LogCapture.h"
#include "support/ProgramArguments.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Counts the gone reports and lets the test wait for the next one.
class GoneReports
{
public:
    std::function<void()> Callback()
    {
        return [this] {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_count;
            m_changed.notify_all();
        };
    }
    // False when none came in a generous while (the watch never reported).
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, 30s, [&] { return m_count >= count; });
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_count;
    }

private:
    std::mutex m_lock; // guards m_count
    std::condition_variable m_changed;
    int m_count = 0;
};

// A child process that runs until it is killed.
pid_t StartSleeper()
{
    static char program[] = "/bin/sleep";
    static char seconds[] = "600";
    char* argv[] = {program, seconds, nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

void EndSleeper(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(AutomatedClientWatch, AWindowIsWatchedOnceAndItsDisappearanceReported)
{
    orvia::test::LogCapture log;
    GoneReports gone;
    std::atomic<bool> shown{true};
    {
        orvia::CAutomatedClientWatch watch(gone.Callback(), 5ms);
        watch.SetWindowProbe({[&](uint64_t window) { return window == 0x2a00007 && shown.load(); },
                              [](uint64_t) { return std::string("Rundown editor"); }, {}});
        watch.SetAutomatedClientHwnd(0x2a00007);
        watch.SetAutomatedClientHwnd(0x3b00001);
        EXPECT_EQ(watch.GetClientWindow(), 0x2a00007u) << "the first window is kept";
        EXPECT_EQ(watch.WatchCount(), 1u) << "no second thread";
        const pid_t other = StartSleeper();
        ASSERT_GT(other, 0);
        EXPECT_FALSE(watch.SetAutomatedClientProcess(other)) << "a window watch takes precedence";
        EXPECT_EQ(watch.WatchCount(), 1u);
        EndSleeper(other);

        shown.store(false);
        ASSERT_TRUE(gone.WaitFor(1));
    }
    EXPECT_EQ(gone.Count(), 1);
    EXPECT_EQ(log.Count("Plugin", "AutomatedClientHWND set to Rundown editor, WatchThreadID = "), 1u);
    EXPECT_EQ(log.Count("Plugin", "ffffffff"), 0u) << "a thread started";
    EXPECT_EQ(log.Count("Plugin", "Client no longer available; server exiting"), 1u);
}

TEST(AutomatedClientWatch, WithoutAWindowProbeTheWindowIsKeptAndNoThreadStarts)
{
    orvia::test::LogCapture log;
    GoneReports gone;
    orvia::CAutomatedClientWatch watch(gone.Callback(), 5ms);
    watch.SetAutomatedClientHwnd(0x2a00007);
    EXPECT_EQ(watch.GetClientWindow(), 0x2a00007u);
    EXPECT_EQ(watch.WatchCount(), 0u);
    EXPECT_FALSE(watch.SetAutomatedClientProcess(static_cast<int32_t>(getpid())));
    EXPECT_EQ(log.Count("Plugin", "AutomatedClientHWND set to , WatchThreadID = ffffffff"), 1u);
}

// A probe that cannot reach a display (no X server) is as none: a window it
// could never see is not taken for gone.
TEST(AutomatedClientWatch, AProbeWithoutADisplayWatchesNothing)
{
    orvia::test::LogCapture log;
    GoneReports gone;
    orvia::CAutomatedClientWatch watch(gone.Callback(), 5ms);
    watch.SetWindowProbe({[](uint64_t) { return false; }, [](uint64_t) { return std::string(); }, [] { return false; }});
    watch.SetAutomatedClientHwnd(0x2a00007);
    EXPECT_EQ(watch.WatchCount(), 0u);
    EXPECT_EQ(log.Count("Plugin", "AutomatedClientHWND set to , WatchThreadID = ffffffff"), 1u);
    EXPECT_EQ(log.Count("Plugin", "Client no longer available"), 0u);
}

TEST(AutomatedClientWatch, ProcessesAreWatchedUntilTheyEndAndEndedOnesAreRefused)
{
    orvia::test::LogCapture log;
    GoneReports gone;
    {
        orvia::CAutomatedClientWatch watch(gone.Callback(), 5ms);
        // A process that has already ended.
        const pid_t ended = StartSleeper();
        ASSERT_GT(ended, 0);
        EndSleeper(ended);
        EXPECT_FALSE(watch.SetAutomatedClientProcess(ended));
        EXPECT_FALSE(watch.SetAutomatedClientProcess(0));
        EXPECT_EQ(watch.WatchCount(), 0u);

        // Two live clients: two watches, the id kept is the latest.
        const pid_t first = StartSleeper();
        const pid_t second = StartSleeper();
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        EXPECT_TRUE(watch.SetAutomatedClientProcess(first));
        EXPECT_TRUE(watch.SetAutomatedClientProcess(second));
        EXPECT_EQ(watch.GetClientProcess(), second);
        EXPECT_EQ(watch.WatchCount(), 2u);

        EndSleeper(first);
        ASSERT_TRUE(gone.WaitFor(1));
        EXPECT_EQ(gone.Count(), 1) << "the second client still runs";
        EndSleeper(second);
        ASSERT_TRUE(gone.WaitFor(2));
    }
    EXPECT_EQ(log.Count("Plugin", "AutomatedClientProcess could not watch pid"), 2u);
    EXPECT_EQ(log.Count("Plugin", "AutomatedClientProcess set to"), 2u);
    EXPECT_EQ(log.Count("Plugin", "no longer available (exitCode -1); server exiting"), 2u);
}

TEST(AutomatedClientWatch, AWatchStillRunningEndsWithItsOwner)
{
    GoneReports gone;
    const pid_t client = StartSleeper();
    ASSERT_GT(client, 0);
    {
        orvia::CAutomatedClientWatch watch(gone.Callback());
        ASSERT_TRUE(watch.SetAutomatedClientProcess(client));
    }
    EXPECT_EQ(gone.Count(), 0) << "the client still runs: nothing is reported";
    EndSleeper(client);
}

TEST(OrviaAppClientWatch, TheProgramClosesWhenItsAutomationClientGoesAway)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // As the program's main does before any thread starts: only the loop's
    // signal thread takes SIGINT and SIGTERM.
    orvia::SignalWaiter::Block();
    orvia::test::ProgramArguments commandLine{"--headless", "-FORCESERVER"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(app.IsAutomated());
    ASSERT_TRUE(app.IsUiHidden());
    // The plays' start gate hears that the program runs for its client.
    const orvia::IAutomationRunMode* runMode = orvia::Service<orvia::IAutomationRunMode>();
    ASSERT_NE(runMode, nullptr);
    EXPECT_TRUE(runMode->IsUnderAutomationClient());
    EXPECT_FALSE(runMode->IsSecondAutomationFlagSet());

    const pid_t client = StartSleeper();
    ASSERT_GT(client, 0);
    ASSERT_TRUE(app.SetAutomatedClientProcess(client));
    EndSleeper(client);
    // The loop ends once the watch saw the client go.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.IsExitingForClient());
    EXPECT_FALSE(app.IsUiHidden()) << "no longer hidden for automation when it closes";
    EXPECT_FALSE(runMode->IsUnderAutomationClient()) << "the client is gone";

    // Close while the program exits for its client is ignored.
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->OnCommand(orvia::cmd::ID_FILE_CLOSE));
    QCoreApplication::processEvents();
    EXPECT_EQ(app.GetTimelineDoc(), document);
    EXPECT_EQ(log.Count("Main", "Close ignored"), 1u);
    EXPECT_EQ(log.Count("Plugin", "Released from automation: closing"), 1u);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::IAutomationRunMode>(), nullptr);
}

} // namespace
