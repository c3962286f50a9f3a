// Stopping a worker thread: the stop event is set once a second until the
// time-out is spent, a thread that already ended answers at once, one that
// never ends is left running (never ended by force) and answers false even
// when the forced end was asked for, and the thread's priority comes back.

#include "platform/threads/StopWorkerThread.h"

#include "platform/threads/ThreadEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::ThreadPriority;

// A thread on a clock of its own: each wait moves the clock on by its time
// and notes when the stop event was set; the thread ends once `endsAt` is
// reached (never when negative).
struct ClockedThread
{
    int64_t now = 0;
    int64_t endsAt = -1;
    std::vector<int64_t> eventSetAt;
    std::vector<ThreadPriority> priorities{ThreadPriority::BelowNormal};
    orvia::ThreadEvent stop;

    orvia::WorkerStopHooks Hooks()
    {
        orvia::WorkerStopHooks hooks;
        hooks.name = "clocked";
        hooks.waitForEnd = [this](uint32_t ms) {
            if (stop.IsSet()) {
                eventSetAt.push_back(now);
                stop.Reset();
            }
            if (endsAt >= 0 && now >= endsAt)
                return true;
            now += ms;
            return endsAt >= 0 && now >= endsAt;
        };
        hooks.priority = [this] { return priorities.back(); };
        hooks.setPriority = [this](ThreadPriority level) { priorities.push_back(level); };
        return hooks;
    }
};

TEST(StopWorkerThread, TheEventIsSetEverySecondUntilTheTimeOutThenTheThreadIsLeft)
{
    for (const bool terminate : {false, true}) {
        ClockedThread thread;
        EXPECT_FALSE(orvia::StopWorkerThread(thread.Hooks(), &thread.stop, 2500, terminate))
            << "a thread still running is never reported stopped";
        EXPECT_EQ(thread.eventSetAt, (std::vector<int64_t>{0, 1000, 2000}));
        EXPECT_EQ(thread.now, 3000) << "three waits of a second";
        EXPECT_EQ(thread.priorities,
                  (std::vector<ThreadPriority>{ThreadPriority::BelowNormal, ThreadPriority::Highest,
                                               ThreadPriority::BelowNormal}));
    }
}

TEST(StopWorkerThread, AnEndedThreadAnswersAtOnceAndOneThatEndsInTimeIsStopped)
{
    ClockedThread ended;
    ended.endsAt = 0;
    EXPECT_TRUE(orvia::StopWorkerThread(ended.Hooks(), &ended.stop, 2500, false));
    EXPECT_TRUE(ended.eventSetAt.empty()) << "no event for a thread that has ended";
    EXPECT_EQ(ended.now, 0);
    EXPECT_EQ(ended.priorities.back(), ThreadPriority::BelowNormal);

    ClockedThread slow;
    slow.endsAt = 1500;
    EXPECT_TRUE(orvia::StopWorkerThread(slow.Hooks(), &slow.stop, 2500, false));
    EXPECT_EQ(slow.eventSetAt, (std::vector<int64_t>{0, 1000}));

    // A short time-out is one wait of its own length.
    ClockedThread brief;
    EXPECT_FALSE(orvia::StopWorkerThread(brief.Hooks(), &brief.stop, 300, false));
    EXPECT_EQ(brief.eventSetAt, (std::vector<int64_t>{0}));
    EXPECT_EQ(brief.now, 300);

    // Without an event: one wait for the whole time-out.
    ClockedThread quiet;
    EXPECT_FALSE(orvia::StopWorkerThread(quiet.Hooks(), nullptr, 2500, false));
    EXPECT_EQ(quiet.now, 2500);
    // Without a thread: false.
    EXPECT_FALSE(orvia::StopWorkerThread(orvia::WorkerStopHooks{}, nullptr, 2500, false));
}

} // namespace
