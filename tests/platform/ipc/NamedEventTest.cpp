// Auto-reset and manual-reset events, within this process and across processes.

#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace orvia {
namespace {

using test::ChildExitCode;
using test::ForkChild;
using test::kLivenessMs;
using test::UniqueIpcName;

enum class Step
{
    Set,
    Reset,
    ExpectSignalled,  // Wait(0) == Ok
    ExpectClear,      // Wait(0) == TimedOut
};

struct SemanticsCase
{
    const char* what;
    bool manualReset;
    bool initialState;
    std::vector<Step> steps;
};

const SemanticsCase kSemantics[] = {
    {"manual stays set", true, false,
     {Step::ExpectClear, Step::Set, Step::ExpectSignalled, Step::ExpectSignalled, Step::Reset, Step::ExpectClear}},
    {"manual initially set", true, true, {Step::ExpectSignalled, Step::Reset, Step::ExpectClear}},
    {"auto releases one wait", false, false,
     {Step::ExpectClear, Step::Set, Step::ExpectSignalled, Step::ExpectClear}},
    {"auto does not count twice", false, false,
     {Step::Set, Step::Set, Step::ExpectSignalled, Step::ExpectClear}},
    {"auto initially set", false, true, {Step::ExpectSignalled, Step::ExpectClear}},
    {"auto reset before wait", false, false, {Step::Set, Step::Reset, Step::ExpectClear}},
};

void RunSteps(NamedEvent& event, const SemanticsCase& c)
{
    EXPECT_EQ(event.IsManualReset(), c.manualReset) << c.what;
    int index = 0;
    for (const Step step : c.steps) {
        switch (step) {
        case Step::Set: EXPECT_TRUE(event.Set()); break;
        case Step::Reset: EXPECT_TRUE(event.Reset()); break;
        case Step::ExpectSignalled: EXPECT_EQ(event.Wait(0), IpcStatus::Ok) << c.what << ", step " << index; break;
        case Step::ExpectClear: EXPECT_EQ(event.Wait(0), IpcStatus::TimedOut) << c.what << ", step " << index; break;
        }
        ++index;
    }
}

TEST(NamedEvent, LocalAndSharedEventsFollowTheResetRules)
{
    int n = 0;
    for (const SemanticsCase& c : kSemantics) {
        NamedEvent local;
        ASSERT_TRUE(local.CreateLocal("", c.manualReset, c.initialState));
        EXPECT_FALSE(local.IsShared());
        RunSteps(local, c);

        NamedEvent shared;
        ASSERT_TRUE(shared.Create(UniqueIpcName("rules" + std::to_string(n++)), c.manualReset, c.initialState))
            << shared.LastError();
        EXPECT_TRUE(shared.IsShared());
        RunSteps(shared, c);
    }
}

TEST(NamedEvent, LocalNameMeansOneEventInThisProcess)
{
    const std::string name = "FB1 Next Frame";
    {
        NamedEvent first;
        ASSERT_TRUE(first.CreateLocal(name, true, false));
        EXPECT_FALSE(first.AlreadyExisted());
        NamedEvent second;
        ASSERT_TRUE(second.CreateLocal(name, false, false));
        EXPECT_TRUE(second.AlreadyExisted());
        EXPECT_TRUE(second.IsManualReset()) << "the existing event keeps its mode";
        NamedEvent opened;
        ASSERT_TRUE(opened.OpenLocal(name));
        first.Set();
        EXPECT_EQ(opened.Wait(0), IpcStatus::Ok);
        EXPECT_EQ(second.Wait(0), IpcStatus::Ok);
    }
    NamedEvent gone;
    EXPECT_FALSE(gone.OpenLocal(name)) << "the name dies with its last holder";
    EXPECT_FALSE(gone.CreateLocal(std::string(257, 'x'), true, false));
}

TEST(NamedEvent, SetReleasesAThreadThatWaits)
{
    NamedEvent event;
    ASSERT_TRUE(event.CreateLocal("", false, false));
    IpcStatus status = IpcStatus::Error;
    std::thread waiter([&] { status = event.Wait(kLivenessMs); });
    event.Set();
    waiter.join();
    EXPECT_EQ(status, IpcStatus::Ok);
    EXPECT_EQ(event.Wait(0), IpcStatus::TimedOut);
}

// A child that opens the shared event, waits for it, reports on `pipeFd`
// and ends with 0.
int WaitingChild(const std::string& name, int pipeFd)
{
    NamedEvent event;
    if (!event.Open(name))
        return 2;
    if (event.Wait(kLivenessMs) != IpcStatus::Ok)
        return 3;
    const char done = 'w';
    return write(pipeFd, &done, 1) == 1 ? 0 : 4;
}

// Waits (bounded) for one report from a child.
bool ReadReport(int pipeFd)
{
    pollfd p{pipeFd, POLLIN, 0};
    char byte = 0;
    return poll(&p, 1, kLivenessMs) == 1 && read(pipeFd, &byte, 1) == 1;
}

TEST(NamedEvent, ManualResetReleasesEveryProcess)
{
    const std::string name = UniqueIpcName("manual");
    NamedEvent event;
    ASSERT_TRUE(event.Create(name, true, false)) << event.LastError();
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t a = ForkChild([&] { return WaitingChild(name, fds[1]); });
    const pid_t b = ForkChild([&] { return WaitingChild(name, fds[1]); });
    ASSERT_TRUE(event.Set());
    EXPECT_TRUE(ReadReport(fds[0]));
    EXPECT_TRUE(ReadReport(fds[0]));
    EXPECT_EQ(ChildExitCode(a), 0);
    EXPECT_EQ(ChildExitCode(b), 0);
    EXPECT_EQ(event.Wait(0), IpcStatus::Ok) << "still signalled";
    close(fds[0]);
    close(fds[1]);
}

TEST(NamedEvent, AutoResetReleasesOneProcessPerSet)
{
    const std::string name = UniqueIpcName("auto");
    NamedEvent event;
    ASSERT_TRUE(event.Create(name, false, false)) << event.LastError();
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t a = ForkChild([&] { return WaitingChild(name, fds[1]); });
    const pid_t b = ForkChild([&] { return WaitingChild(name, fds[1]); });
    ASSERT_TRUE(event.Set());
    ASSERT_TRUE(ReadReport(fds[0]));
    // One child took the signal: the event is clear again (were it not, this
    // wait would take it and the check fails).
    EXPECT_EQ(event.Wait(0), IpcStatus::TimedOut);
    ASSERT_TRUE(event.Set());
    ASSERT_TRUE(ReadReport(fds[0]));
    EXPECT_EQ(ChildExitCode(a), 0);
    EXPECT_EQ(ChildExitCode(b), 0);
    EXPECT_EQ(event.Wait(0), IpcStatus::TimedOut);
    close(fds[0]);
    close(fds[1]);
}

TEST(NamedEvent, AWaiterThatDiesLeavesTheEventWorking)
{
    const std::string name = UniqueIpcName("dead");
    NamedEvent event;
    ASSERT_TRUE(event.Create(name, false, false));
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t victim = ForkChild([&] {
        NamedEvent mine;
        if (!mine.Open(name))
            return 2;
        const char ready = 'r';
        if (write(fds[1], &ready, 1) != 1)
            return 3;
        mine.Wait(-1);
        return 4;
    });
    ASSERT_TRUE(ReadReport(fds[0]));
    kill(victim, SIGKILL);
    EXPECT_EQ(ChildExitCode(victim), 128 + SIGKILL);
    // Setting must not block, and a new waiter must get the signal.
    ASSERT_TRUE(event.Set());
    const pid_t next = ForkChild([&] { return WaitingChild(name, fds[1]); });
    EXPECT_TRUE(ReadReport(fds[0]));
    EXPECT_EQ(ChildExitCode(next), 0);
    close(fds[0]);
    close(fds[1]);
}

TEST(NamedEvent, OpeningFindsOnlyEvents)
{
    const std::string name = UniqueIpcName("kinds");
    NamedEvent event;
    EXPECT_FALSE(event.Open(name));
    EXPECT_NE(event.LastError().find("no event"), std::string::npos) << event.LastError();

    SharedMemory memory;
    ASSERT_TRUE(memory.Create(name, 4096));
    EXPECT_FALSE(event.Open(name));
    EXPECT_NE(event.LastError().find("not an event"), std::string::npos) << event.LastError();
    EXPECT_FALSE(event.Create(name, true, false)) << "a memory block of the name is not taken over";
    memory.Close();

    NamedEvent creator;
    ASSERT_TRUE(creator.Create(name, true, true));
    NamedEvent second;
    ASSERT_TRUE(second.Create(name, false, false));
    EXPECT_TRUE(second.AlreadyExisted());
    EXPECT_TRUE(second.IsManualReset());
    EXPECT_EQ(second.Wait(0), IpcStatus::Ok) << "the existing state is kept";
}

TEST(NamedEvent, AnEventItsCreatorNeverFinishedIsReplaced)
{
    const std::string name = UniqueIpcName("unfinished");
    // What a creator that died right after creating the name leaves: an empty object.
    const std::string objectName = SharedMemory::ObjectName(name);
    const int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    NamedEvent opener;
    EXPECT_FALSE(opener.Open(name));
    NamedEvent event;
    ASSERT_TRUE(event.Create(name, true, false)) << event.LastError();
    EXPECT_FALSE(event.AlreadyExisted());
    ASSERT_TRUE(opener.Open(name)) << opener.LastError();
    event.Set();
    EXPECT_EQ(opener.Wait(0), IpcStatus::Ok);
}

TEST(NamedEvent, TheCreatorRemovesTheName)
{
    const std::string name = UniqueIpcName("owner");
    NamedEvent opener;
    {
        NamedEvent creator;
        ASSERT_TRUE(creator.Create(name, true, false));
        ASSERT_TRUE(opener.Open(name));
        creator.Set();
    }
    EXPECT_EQ(opener.Wait(0), IpcStatus::Ok) << "the holder keeps a working event";
    NamedEvent late;
    EXPECT_FALSE(late.Open(name));
    NamedEvent none;
    EXPECT_FALSE(none.Set());
    EXPECT_EQ(none.Wait(0), IpcStatus::Error);
}

} // namespace
} // namespace orvia
