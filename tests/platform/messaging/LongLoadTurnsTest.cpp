// A long load on the user-interface thread turns the Qt loop between its
// steps: Qt's own events (timers, socket notifiers) run in the middle of the
// load, the program's messages posted or sent from another thread wait and
// run after the load in the order they came, and nothing turns without a
// load or before the turn interval has passed.

#include "platform/messaging/LongLoadTurns.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/TestQtApp.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/UiThread.h"
#include "platform/threads/WorkerThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace orvia {
namespace {

constexpr uint32_t kLoadTestWaitMs = 10000;
constexpr uint32_t kMsgLoadStep = WM_USER + 11;

// A load of `steps` steps on the calling thread, each a little longer than
// a millisecond, calling TurnLoopDuringLoad between two of them; `during`
// runs at its first step.
void RunLoadSteps(int steps, const std::function<void()>& during = {})
{
    for (int step = 0; step < steps; ++step) {
        if (step == 0 && during)
            during();
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(1200);
        while (std::chrono::steady_clock::now() < until) {
        }
        TurnLoopDuringLoad();
    }
}

TEST(LongLoadTurns, QtEventsRunDuringTheLoadAndTheProgramsMessagesAfterItInOrder)
{
    test::EnsureUiThread();
    ASSERT_TRUE(UiThread::IsUiThread());
    std::vector<std::string> order;
    bool loading = false;
    MessageReceiver onUi([&](uint32_t, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        order.push_back((loading ? "during: " : "after: ") + std::to_string(wParam));
        return static_cast<intptr_t>(wParam) + 100;
    });
    WorkerThread worker("PostsDuringALoad");
    ASSERT_TRUE(worker.Start());
    const ReceiverRef target = onUi;
    std::atomic<intptr_t> sentAnswer{0};
    ThreadEvent posted;
    ThreadEvent answered;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, [&] { order.push_back(loading ? "during: timer" : "after: timer"); });

    const uint64_t turnsBefore = LongLoadScope::TurnCount();
    {
        LongLoadScope load;
        loading = true;
        RunLoadSteps(200, [&] {
            tick.start(0);
            ASSERT_TRUE(worker.Post([&, target] {
                PostMessage(target, kMsgLoadStep, 1);
                PostMessage(target, kMsgLoadStep, 2);
                posted.Set();
                intptr_t answer = 0;
                SendMessage(target, kMsgLoadStep, 3, 0, nullptr, kLoadTestWaitMs, &answer);
                sentAnswer = answer;
                answered.Set();
            }));
            ASSERT_TRUE(posted.Wait(kLoadTestWaitMs));
            // The loop turns while the send arrives and waits.
            const std::shared_ptr<MessageQueue> queue = MessageQueue::ForCurrentThread();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLoadTestWaitMs);
            while (queue->PendingCount() < 3 && std::chrono::steady_clock::now() < deadline)
                RunLoadSteps(1);
            EXPECT_EQ(queue->PendingCount(), 3u);
        });
        loading = false;
    }
    EXPECT_GT(LongLoadScope::TurnCount(), turnsBefore);
    EXPECT_TRUE(WaitPumping(answered, kLoadTestWaitMs));
    EXPECT_EQ(sentAnswer.load(), 103);
    // The sent message overtakes the posted ones, as it does whenever both wait.
    EXPECT_EQ(order, (std::vector<std::string>{"during: timer", "after: 3", "after: 1", "after: 2"}));
}

TEST(LongLoadTurns, NothingTurnsWithoutALoadOrBeforeTheInterval)
{
    test::EnsureUiThread();
    struct Case
    {
        const char* what;
        bool scope;
        int steps; // of a little over a millisecond each
        bool turns;
    };
    const Case cases[] = {
        {"no load", false, 60, false},
        {"a load shorter than the interval", true, 5, false},
        {"a load longer than the interval", true, 60, true},
    };
    // A short load is shorter than the interval only while the thread keeps
    // its core: on a busy machine it may be preempted for longer than the
    // interval, and then a turn is right. Such a load is made again, until
    // one stays under the interval in wall time.
    constexpr int kShortLoadAttempts = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool measured = false;
        for (int attempt = 0; attempt < kShortLoadAttempts && !measured; ++attempt) {
            bool ran = false;
            QTimer tick;
            tick.setSingleShot(true);
            QObject::connect(&tick, &QTimer::timeout, [&] { ran = true; });
            tick.start(0);
            const uint64_t before = LongLoadScope::TurnCount();
            const auto began = std::chrono::steady_clock::now();
            if (c.scope) {
                LongLoadScope load;
                EXPECT_TRUE(LongLoadScope::IsActive());
                RunLoadSteps(c.steps);
            } else {
                EXPECT_FALSE(LongLoadScope::IsActive());
                RunLoadSteps(c.steps);
            }
            const bool preempted = c.scope && !c.turns && std::chrono::steady_clock::now() - began >= kLoadTurnInterval;
            if (!preempted) {
                measured = true;
                EXPECT_EQ(ran, c.turns);
                EXPECT_EQ(LongLoadScope::TurnCount() > before, c.turns);
            }
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(measured) << "no short load stayed under the interval in " << kShortLoadAttempts << " attempts";
    }
}

TEST(LongLoadTurns, ALoadOffTheUserInterfaceThreadNeverTurns)
{
    test::EnsureUiThread();
    bool turned = true;
    std::thread loader([&] {
        LongLoadScope load;
        const uint64_t before = LongLoadScope::TurnCount();
        RunLoadSteps(60);
        turned = LongLoadScope::TurnCount() > before;
    });
    loader.join();
    EXPECT_FALSE(turned);
}

} // namespace
} // namespace orvia
