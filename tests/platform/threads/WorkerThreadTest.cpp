// Worker threads: names, start and stop, restarts, priorities and the
// user-interface thread's identity.

#include "platform/log/Logger.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/TestQtApp.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/ThreadPriority.h"
#include "platform/threads/UiThread.h"
#include "platform/threads/WorkerThread.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>

namespace orvia {
namespace {

constexpr uint32_t kLongWaitMs = 10000;

std::string NameSeenInside(WorkerThread& worker)
{
    std::string name;
    worker.Invoke(
        [&name] {
            char buffer[32] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            name = buffer;
        },
        kLongWaitMs);
    return name;
}

TEST(WorkerThread, RunsUnderItsNameCutToFifteenBytes)
{
    struct Case
    {
        const char* given;
        const char* seen;
    };
    const Case cases[] = {
        {"Playlist", "Playlist"},
        {"FB0 Output Play Thread", "FB0 Output Play"},
    };
    for (const Case& c : cases) {
        WorkerThread worker(c.given);
        ASSERT_TRUE(worker.Start());
        EXPECT_EQ(worker.Name(), c.given);
        EXPECT_EQ(NameSeenInside(worker), c.seen);
    }
}

TEST(WorkerThread, StartsOnceStopsFinishingQueuedWorkAndStartsAgain)
{
    WorkerThread worker("Lifecycle");
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.ThreadId(), 0);
    ASSERT_TRUE(worker.Start());
    EXPECT_FALSE(worker.Start()) << "already running";
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_NE(worker.ThreadId(), 0);
    EXPECT_NE(worker.ThreadId(), CurrentThreadId());

    int ran = 0;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(worker.Post([&ran] { ++ran; }));
    worker.Stop();
    EXPECT_EQ(ran, 100) << "messages queued before Stop are handled";
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.Post([&ran] { ++ran; }));

    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(worker.Invoke([&ran] { ++ran; }, kLongWaitMs));
    EXPECT_EQ(ran, 101);
}

TEST(WorkerThread, StopCalledOnTheWorkerEndsItsLoop)
{
    auto worker = std::make_unique<WorkerThread>("SelfStop");
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(worker->Post([w = worker.get()] { w->Stop(); }));
    EXPECT_TRUE(WaitPumping([&] { return !worker->IsRunning(); }, kLongWaitMs));
    worker.reset(); // joins the finished thread
}

TEST(WorkerThread, QueueMadeBeforeStartKeepsWhatWasPosted)
{
    WorkerThread worker("Early");
    int32_t handledOn = 0;
    ThreadEvent handled;
    MessageReceiver receiver(
        [&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            handledOn = CurrentThreadId();
            handled.Set();
            return 0;
        },
        worker.Queue());
    ASSERT_TRUE(PostMessage(receiver, 0x0401));
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(handled.Wait(kLongWaitMs));
    EXPECT_EQ(handledOn, worker.ThreadId());
}

TEST(ThreadPriority, NamesParseAsTheSettingsWriteThem)
{
    struct Case
    {
        const char* text;
        std::optional<ThreadPriority> expected;
    };
    const Case cases[] = {
        {"Critical", ThreadPriority::TimeCritical},
        {"Time Critical", ThreadPriority::TimeCritical},
        {"Highest", ThreadPriority::Highest},
        {"above normal", ThreadPriority::AboveNormal},
        {"Normal", ThreadPriority::Normal},
        {"BELOW NORMAL", ThreadPriority::BelowNormal},
        {"Lowest", ThreadPriority::Lowest},
        {"Idle", ThreadPriority::Idle},
        {"", std::nullopt},
        {"BelowNormal", std::nullopt},
        {"High", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseThreadPriority(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_STREQ(ThreadPriorityName(ThreadPriority::AboveNormal), "Above Normal");
    EXPECT_EQ(static_cast<int>(ThreadPriority::TimeCritical), 15);
    EXPECT_EQ(static_cast<int>(ThreadPriority::Idle), -15);
}

TEST(ThreadPriority, EachLevelMapsToFifoOrNice)
{
    struct Case
    {
        ThreadPriority priority;
        SchedulingChoice realtime;
        SchedulingChoice nice;
    };
    const Case cases[] = {
        {ThreadPriority::Idle, {SCHED_OTHER, 0, 19}, {SCHED_OTHER, 0, 19}},
        {ThreadPriority::Lowest, {SCHED_OTHER, 0, 10}, {SCHED_OTHER, 0, 10}},
        {ThreadPriority::BelowNormal, {SCHED_OTHER, 0, 5}, {SCHED_OTHER, 0, 5}},
        {ThreadPriority::Normal, {SCHED_OTHER, 0, 0}, {SCHED_OTHER, 0, 0}},
        {ThreadPriority::AboveNormal, {SCHED_OTHER, 0, -5}, {SCHED_OTHER, 0, -5}},
        {ThreadPriority::Highest, {SCHED_FIFO, 10, 0}, {SCHED_OTHER, 0, -10}},
        {ThreadPriority::TimeCritical, {SCHED_FIFO, 20, 0}, {SCHED_OTHER, 0, -15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseScheduling(c.priority, PriorityMapping::Realtime), c.realtime)
            << ThreadPriorityName(c.priority);
        EXPECT_EQ(ChooseScheduling(c.priority, PriorityMapping::Nice), c.nice) << ThreadPriorityName(c.priority);
    }
}

// Reads a running thread's scheduling back from the kernel.
struct SeenScheduling
{
    int policy = -1;
    int realtimePriority = -1;
    int niceValue = 0;
};

SeenScheduling SchedulingOf(int32_t threadId)
{
    SeenScheduling seen;
    seen.policy = sched_getscheduler(threadId);
    sched_param param{};
    if (sched_getparam(threadId, &param) == 0)
        seen.realtimePriority = param.sched_priority;
    errno = 0;
    seen.niceValue = getpriority(PRIO_PROCESS, static_cast<id_t>(threadId));
    return seen;
}

// A lower nice value than a thread has needs CAP_SYS_NICE or a nice limit
// above 20; root without the capability (a CI run that dropped it) has
// neither.
bool MayRaisePriority()
{
    constexpr int kCapSysNiceBit = 23;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("CapEff:", 0) == 0 && ((std::stoull(line.substr(7), nullptr, 16) >> kCapSysNiceBit) & 1ULL))
            return true;
    }
    rlimit limit{};
    return getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur > 20;
}

class ThreadPriorityMapping : public ::testing::Test
{
protected:
    void TearDown() override { ForcePriorityMapping(std::nullopt); }
};

TEST_F(ThreadPriorityMapping, NiceMappingSetsTheWorkersNiceValue)
{
    // As on a machine where real-time scheduling is not permitted. The
    // levels go down first: any process may lower its threads' priority.
    ForcePriorityMapping(PriorityMapping::Nice);
    WorkerThread worker("NiceWorker", ThreadPriority::BelowNormal);
    ASSERT_TRUE(worker.Start());
    EXPECT_EQ(SchedulingOf(worker.ThreadId()).niceValue, 5) << "a level given before Start applies at start";

    EXPECT_TRUE(worker.SetPriority(ThreadPriority::Lowest));
    SeenScheduling seen = SchedulingOf(worker.ThreadId());
    EXPECT_EQ(seen.policy, SCHED_OTHER);
    EXPECT_EQ(seen.niceValue, 10);
    EXPECT_EQ(worker.Priority(), ThreadPriority::Lowest);

    if (!MayRaisePriority())
        GTEST_SKIP() << "raising a thread above normal needs privilege";
    EXPECT_TRUE(worker.SetPriority(ThreadPriority::TimeCritical));
    seen = SchedulingOf(worker.ThreadId());
    EXPECT_EQ(seen.policy, SCHED_OTHER) << "the nice mapping never uses SCHED_FIFO";
    EXPECT_EQ(seen.niceValue, -15);
}

TEST_F(ThreadPriorityMapping, RealtimeMappingUsesFifoOrFallsBackToNice)
{
    ForcePriorityMapping(PriorityMapping::Realtime);
    WorkerThread worker("FifoWorker");
    ASSERT_TRUE(worker.Start());
    const bool applied = worker.SetPriority(ThreadPriority::Highest);
    const SeenScheduling seen = SchedulingOf(worker.ThreadId());
    if (seen.policy == SCHED_FIFO) {
        EXPECT_TRUE(applied);
        EXPECT_EQ(seen.realtimePriority, 10);
    } else {
        // The kernel refused SCHED_FIFO (no real-time time in this control
        // group): the level went to the nice value instead.
        EXPECT_EQ(seen.policy, SCHED_OTHER);
        if (applied) {
            EXPECT_EQ(seen.niceValue, -10);
        }
    }

    // Back to normal leaves SCHED_FIFO.
    EXPECT_TRUE(worker.SetPriority(ThreadPriority::Normal));
    const SeenScheduling normal = SchedulingOf(worker.ThreadId());
    EXPECT_EQ(normal.policy, SCHED_OTHER);
    EXPECT_EQ(normal.niceValue, 0);
}

TEST(ThreadEvent, AutomaticEventReleasesOneWaiterManualEventStaysSet)
{
    ThreadEvent manual(ThreadEvent::ResetMode::Manual);
    EXPECT_FALSE(manual.TryWait());
    manual.Set();
    EXPECT_TRUE(manual.TryWait());
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));

    ThreadEvent automatic(ThreadEvent::ResetMode::Automatic, true);
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0));
}

TEST(UiThread, IsTheThreadThatInitialisedItAndOnlyThat)
{
    test::EnsureUiThread();
    EXPECT_TRUE(UiThread::IsInitialized());
    EXPECT_TRUE(UiThread::IsUiThread());
    EXPECT_EQ(UiThread::Id(), CurrentThreadId());
    EXPECT_EQ(UiThread::Queue(), MessageQueue::ForCurrentThread());
    EXPECT_TRUE(UiThread::Initialize()) << "again on the same thread changes nothing";

    WorkerThread worker("NotUi");
    ASSERT_TRUE(worker.Start());
    bool isUi = true;
    bool initialised = true;
    ASSERT_TRUE(worker.Invoke(
        [&] {
            isUi = UiThread::IsUiThread();
            initialised = UiThread::Initialize();
        },
        kLongWaitMs));
    EXPECT_FALSE(isUi);
    EXPECT_FALSE(initialised);
    EXPECT_EQ(UiThread::Id(), CurrentThreadId());
}

} // namespace
} // namespace orvia
