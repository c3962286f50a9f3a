// Posting, sending and broadcasting between threads; receivers that go while
// messages wait for them; pumping waits.

#include "platform/messaging/CountedPayload.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/TestQtApp.h"
#include "platform/log/Logger.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/UiThread.h"
#include "platform/threads/WorkerThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orvia {
namespace {

using test::CountedPayload;

// Generous bounds, for liveness only.
constexpr uint32_t kLongWaitMs = 10000;

constexpr uint32_t kMsgValue = WM_USER + 1;
constexpr uint32_t kMsgBlock = WM_USER + 2;
constexpr uint32_t kMsgPing = WM_APP + 1;
constexpr uint32_t kMsgAsk = WM_APP + 2;
constexpr uint32_t kMsgEcho = WM_APP + 3;

// Waits until the worker has handled everything posted to it so far (a sent
// message would overtake posted ones; a posted task does not).
bool Drain(WorkerThread& worker)
{
    auto drained = std::make_shared<ThreadEvent>();
    return worker.Post([drained] { drained->Set(); }) && drained->Wait(kLongWaitMs);
}

int ValueOf(const std::unique_ptr<MessagePayload>& payload)
{
    auto* counted = dynamic_cast<CountedPayload*>(payload.get());
    return counted ? counted->value : -1;
}

// A worker whose receiver blocks in a handler until released, so that what is
// posted meanwhile stays queued.
class BlockedWorker
{
public:
    BlockedWorker() : m_worker("BlockedWorker")
    {
        m_worker.Start();
        m_blocker = std::make_unique<MessageReceiver>(
            [this](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
                m_entered.Set();
                m_release.Wait(kInfinite);
                return 0;
            },
            m_worker.Queue());
        PostMessage(*m_blocker, kMsgBlock);
        m_entered.Wait(kLongWaitMs);
    }
    ~BlockedWorker()
    {
        Release();
        m_worker.Stop();
    }
    void Release() { m_release.Set(); }
    WorkerThread& Worker() { return m_worker; }

private:
    WorkerThread m_worker;
    ThreadEvent m_entered;
    ThreadEvent m_release;
    std::unique_ptr<MessageReceiver> m_blocker;
};

TEST(MessageNumbers, KeepTheirValuesAndRegisteredNamesAreStable)
{
    EXPECT_EQ(WM_USER, 0x0400u);
    EXPECT_EQ(WM_APP, 0x8000u);

    const uint32_t first = RegisterMessage("Orvia.Test.First");
    const uint32_t second = RegisterMessage("Orvia.Test.Second");
    EXPECT_GE(first, kFirstRegisteredMessage);
    EXPECT_GE(second, kFirstRegisteredMessage);
    EXPECT_NE(first, second);

    struct Case
    {
        const char* name;
        uint32_t expected;
    };
    const Case cases[] = {
        {"Orvia.Test.First", first},
        {"ORVIA.TEST.FIRST", first}, // registered names ignore letter case
        {"orvia.test.second", second},
        {"", 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterMessage(c.name), c.expected) << c.name;

    // Registration from several threads at once agrees on one number.
    std::vector<uint32_t> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = RegisterMessage("Orvia.Test.Concurrent"); });
    for (auto& thread : threads)
        thread.join();
    for (uint32_t number : seen)
        EXPECT_EQ(number, seen.front());
}

TEST(MessagePost, AcrossThreadsKeepsOrderAndFreesEveryPayloadOnce)
{
    constexpr int kCount = 2000;
    WorkerThread worker("PostOrder");
    ASSERT_TRUE(worker.Start());
    std::atomic<int> destroyed{0};
    std::vector<int> received;
    int32_t handlerThread = 0;
    ThreadEvent allIn;
    MessageReceiver receiver(
        [&](uint32_t msg, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload> payload) -> intptr_t {
            EXPECT_EQ(msg, kMsgValue);
            EXPECT_EQ(static_cast<int>(wParam), ValueOf(payload));
            handlerThread = CurrentThreadId();
            received.push_back(ValueOf(payload));
            if (received.size() == kCount)
                allIn.Set();
            return 0;
        },
        worker.Queue());

    for (int i = 0; i < kCount; ++i)
        ASSERT_TRUE(PostMessage(receiver, kMsgValue, static_cast<uintptr_t>(i), 0,
                                std::make_unique<CountedPayload>(destroyed, i)));
    ASSERT_TRUE(allIn.Wait(kLongWaitMs));
    const int32_t workerId = worker.ThreadId();
    worker.Stop();

    ASSERT_EQ(received.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(received[i], i);
    EXPECT_EQ(destroyed.load(), kCount);
    EXPECT_EQ(handlerThread, workerId);
}

TEST(MessagePost, FromManyThreadsKeepsEachSendersOrder)
{
    constexpr int kSenders = 4;
    constexpr int kEach = 500;
    WorkerThread worker("PostMany");
    ASSERT_TRUE(worker.Start());
    std::vector<std::vector<int>> bySender(kSenders);
    std::atomic<int> total{0};
    ThreadEvent allIn;
    MessageReceiver receiver(
        [&](uint32_t, uintptr_t sender, intptr_t value, std::unique_ptr<MessagePayload>) -> intptr_t {
            bySender[sender].push_back(static_cast<int>(value));
            if (++total == kSenders * kEach)
                allIn.Set();
            return 0;
        },
        worker.Queue());
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&receiver, s] {
            for (int i = 0; i < kEach; ++i)
                PostMessage(receiver, kMsgValue, static_cast<uintptr_t>(s), i);
        });
    }
    for (auto& sender : senders)
        sender.join();
    ASSERT_TRUE(allIn.Wait(kLongWaitMs));
    for (const auto& values : bySender) {
        ASSERT_EQ(values.size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(values[i], i);
    }
}

TEST(MessageSend, AcrossThreadsRunsOnTheReceiversThreadAndReturnsItsAnswer)
{
    WorkerThread worker("SendAnswer");
    ASSERT_TRUE(worker.Start());
    std::atomic<int> destroyed{0};
    int32_t handlerThread = 0;
    MessageReceiver receiver(
        [&](uint32_t, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload) -> intptr_t {
            handlerThread = CurrentThreadId();
            return static_cast<intptr_t>(wParam) * 1000 + lParam + ValueOf(payload);
        },
        worker.Queue());

    intptr_t result = -1;
    ASSERT_TRUE(SendMessage(receiver, kMsgValue, 7, 20, std::make_unique<CountedPayload>(destroyed, 3),
                            kLongWaitMs, &result));
    EXPECT_EQ(result, 7023);
    EXPECT_EQ(handlerThread, worker.ThreadId());
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(MessageSend, OnTheReceiversOwnThreadRunsAtOnce)
{
    bool ran = false;
    MessageReceiver receiver([&](uint32_t, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        ran = true;
        return static_cast<intptr_t>(wParam) + 1;
    });
    intptr_t result = 0;
    // Nothing pumps this thread: only a direct call can answer.
    ASSERT_TRUE(SendMessage(receiver, kMsgValue, 41, 0, nullptr, 0, &result));
    EXPECT_TRUE(ran);
    EXPECT_EQ(result, 42);
}

TEST(MessageSend, TimesOutOnABusyReceiverAndTheLateSendIsDroppedSafely)
{
    auto blocked = std::make_unique<BlockedWorker>();
    std::atomic<int> destroyed{0};
    std::atomic<int> handled{0};
    MessageReceiver receiver(
        [&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            ++handled;
            return 5;
        },
        blocked->Worker().Queue());

    intptr_t result = -1;
    EXPECT_FALSE(SendMessage(receiver, kMsgValue, 0, 0, std::make_unique<CountedPayload>(destroyed, 1), 50,
                             &result));
    EXPECT_EQ(result, 0);

    blocked->Release();
    // A send after the release proves the queue has moved past the late one.
    ASSERT_TRUE(SendMessage(receiver, kMsgValue, 0, 0, nullptr, kLongWaitMs, &result));
    EXPECT_EQ(result, 5);
    EXPECT_EQ(handled.load(), 1) << "the abandoned send must not reach the handler";
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(MessageReceiverLifetime, ReceiverDestroyedWithMessagesQueuedDropsThemAndFreesPayloads)
{
    constexpr int kQueued = 50;
    BlockedWorker blocked;
    std::atomic<int> destroyed{0};
    std::atomic<int> handled{0};
    auto receiver = std::make_unique<MessageReceiver>(
        [&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            ++handled;
            return 0;
        },
        blocked.Worker().Queue());
    const ReceiverRef kept = *receiver;
    for (int i = 0; i < kQueued; ++i)
        ASSERT_TRUE(PostMessage(kept, kMsgValue, 0, 0, std::make_unique<CountedPayload>(destroyed, i)));

    receiver.reset();
    EXPECT_FALSE(kept.IsAlive());
    EXPECT_FALSE(PostMessage(kept, kMsgValue, 0, 0, std::make_unique<CountedPayload>(destroyed, -1)));
    EXPECT_FALSE(SendMessage(kept, kMsgValue, 0, 0, std::make_unique<CountedPayload>(destroyed, -2), 50));
    EXPECT_EQ(destroyed.load(), 2) << "refused messages free their payloads at once";

    blocked.Release();
    ASSERT_TRUE(Drain(blocked.Worker()));
    EXPECT_EQ(handled.load(), 0);
    EXPECT_EQ(destroyed.load(), kQueued + 2);
}

TEST(MessageReceiverLifetime, HandlerThatDestroysItsReceiverEndsTheQueueForIt)
{
    BlockedWorker blocked;
    std::atomic<int> destroyed{0};
    std::atomic<int> handled{0};
    std::unique_ptr<MessageReceiver> receiver;
    receiver = std::make_unique<MessageReceiver>(
        [&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            ++handled;
            receiver.reset(); // the handler's own receiver
            return 0;
        },
        blocked.Worker().Queue());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PostMessage(*receiver, kMsgValue, 0, 0, std::make_unique<CountedPayload>(destroyed, i)));
    blocked.Release();
    ASSERT_TRUE(Drain(blocked.Worker()));
    EXPECT_EQ(handled.load(), 1);
    EXPECT_EQ(destroyed.load(), 3);
}

TEST(MessageReceiverLifetime, StoppedWorkerRefusesMessagesAndFreesPayloads)
{
    std::atomic<int> destroyed{0};
    WorkerThread worker("Stopped");
    ASSERT_TRUE(worker.Start());
    MessageReceiver receiver([](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t { return 1; },
                             worker.Queue());
    worker.Stop();
    EXPECT_FALSE(PostMessage(receiver, kMsgValue, 0, 0, std::make_unique<CountedPayload>(destroyed, 0)));
    EXPECT_FALSE(SendMessage(receiver, kMsgValue, 0, 0, std::make_unique<CountedPayload>(destroyed, 1), 50));
    EXPECT_EQ(destroyed.load(), 2);

    // Started again, the same receiver works.
    ASSERT_TRUE(worker.Start());
    intptr_t result = 0;
    EXPECT_TRUE(SendMessage(receiver, kMsgValue, 0, 0, nullptr, kLongWaitMs, &result));
    EXPECT_EQ(result, 1);
}

TEST(MessageReceiverLifetime, HandlerThatThrowsFailsTheSendAndTheLoopGoesOn)
{
    WorkerThread worker("Throwing");
    ASSERT_TRUE(worker.Start());
    MessageReceiver receiver(
        [](uint32_t msg, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            if (msg == kMsgBlock)
                throw std::runtime_error("handler failed");
            return 9;
        },
        worker.Queue());
    EXPECT_FALSE(SendMessage(receiver, kMsgBlock, 0, 0, nullptr, kLongWaitMs));
    intptr_t result = 0;
    EXPECT_TRUE(SendMessage(receiver, kMsgValue, 0, 0, nullptr, kLongWaitMs, &result));
    EXPECT_EQ(result, 9);
}

// A receiver on each of two workers; each handler sends on to the other.
class MessageCrossSend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_a.Start());
        ASSERT_TRUE(m_b.Start());
    }

    WorkerThread m_a{"CrossA"};
    WorkerThread m_b{"CrossB"};
};

TEST_F(MessageCrossSend, NestedSendsBackToTheWaitingSenderComplete)
{
    std::unique_ptr<MessageReceiver> onB;
    MessageReceiver onA(
        [&](uint32_t msg, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            if (msg == kMsgEcho)
                return static_cast<intptr_t>(wParam) + 1;
            intptr_t fromB = 0;
            // A waits for B, and B sends back to A meanwhile.
            if (!SendMessage(*onB, kMsgAsk, wParam, 0, nullptr, kLongWaitMs, &fromB))
                return -1;
            return fromB * 10;
        },
        m_a.Queue());
    onB = std::make_unique<MessageReceiver>(
        [&](uint32_t, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            intptr_t fromA = 0;
            if (!SendMessage(onA, kMsgEcho, wParam, 0, nullptr, kLongWaitMs, &fromA))
                return -1;
            return fromA;
        },
        m_b.Queue());

    intptr_t result = 0;
    ASSERT_TRUE(SendMessage(onA, kMsgPing, 4, 0, nullptr, kLongWaitMs, &result));
    EXPECT_EQ(result, 50);
}

TEST_F(MessageCrossSend, SimultaneousSendsBetweenTwoThreadsDoNotDeadlock)
{
    ThreadEvent go;
    MessageReceiver* peerOfA = nullptr;
    MessageReceiver* peerOfB = nullptr;
    auto handler = [&](MessageReceiver** peer) {
        return [&go, peer](uint32_t msg, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            if (msg == kMsgEcho)
                return 1;
            go.Wait(kLongWaitMs); // both handlers start their sends together
            intptr_t answer = 0;
            return SendMessage(**peer, kMsgEcho, 0, 0, nullptr, kLongWaitMs, &answer) ? answer + 1 : -1;
        };
    };
    MessageReceiver onA(handler(&peerOfA), m_a.Queue());
    MessageReceiver onB(handler(&peerOfB), m_b.Queue());
    peerOfA = &onB;
    peerOfB = &onA;

    std::atomic<intptr_t> fromA{0};
    std::atomic<intptr_t> fromB{0};
    std::thread callA([&] {
        intptr_t r = 0;
        SendMessage(onA, kMsgPing, 0, 0, nullptr, kLongWaitMs, &r);
        fromA = r;
    });
    std::thread callB([&] {
        intptr_t r = 0;
        SendMessage(onB, kMsgPing, 0, 0, nullptr, kLongWaitMs, &r);
        fromB = r;
    });
    go.Set();
    callA.join();
    callB.join();
    EXPECT_EQ(fromA.load(), 2);
    EXPECT_EQ(fromB.load(), 2);
}

TEST(MessageBroadcast, PostsToEveryLiveReceiverWithAPayloadEach)
{
    WorkerThread first("BroadcastA");
    WorkerThread second("BroadcastB");
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    std::atomic<int> destroyed{0};
    std::atomic<int> made{0};
    std::mutex seenLock;
    std::vector<int> seen;
    ThreadEvent allIn;
    auto handler = [&](uint32_t msg, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload> payload) -> intptr_t {
        std::lock_guard<std::mutex> guard(seenLock);
        EXPECT_EQ(msg, kMsgPing);
        EXPECT_EQ(wParam, 77u);
        seen.push_back(ValueOf(payload));
        if (seen.size() == 3)
            allIn.Set();
        return 0;
    };
    MessageReceiver a(handler, first.Queue());
    MessageReceiver b(handler, second.Queue());
    MessageReceiver c(handler, second.Queue());
    auto gone = std::make_unique<MessageReceiver>(handler, first.Queue());
    const ReceiverRef goneRef = *gone;
    gone.reset();

    const size_t posted = BroadcastMessage({a, b, goneRef, c}, kMsgPing, 77, 0, [&] {
        return std::make_unique<CountedPayload>(destroyed, made++);
    });
    EXPECT_EQ(posted, 3u);
    ASSERT_TRUE(allIn.Wait(kLongWaitMs));
    first.Stop();
    second.Stop();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(made.load(), 3);
    EXPECT_EQ(destroyed.load(), 3);
}

TEST(MessagePumpingWait, HandlesMessagesPostedToTheWaitingThread)
{
    // A plain thread (no Qt loop) that waits while a worker posts to it.
    std::thread waiter([] {
        bool handled = false;
        MessageReceiver here([&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            handled = true;
            return 0;
        });
        WorkerThread poster("Poster");
        ASSERT_TRUE(poster.Start());
        const ReceiverRef target = here;
        ASSERT_TRUE(poster.Post([target] { PostMessage(target, kMsgValue); }));
        EXPECT_TRUE(WaitPumping([&] { return handled; }, kLongWaitMs));
    });
    waiter.join();
}

TEST(MessagePumpingWait, ReturnsFalseWhenTheTimeRunsOut)
{
    EXPECT_FALSE(WaitPumping([] { return false; }, 30, 10));
    ThreadEvent never;
    EXPECT_FALSE(WaitPumping(never, 30, 10));
}

TEST(MessagePumpingWait, EventSetFromAnotherThreadEndsTheWait)
{
    ThreadEvent done(ThreadEvent::ResetMode::Automatic);
    WorkerThread setter("Setter");
    ASSERT_TRUE(setter.Start());
    ASSERT_TRUE(setter.Post([&done] { done.Set(); }));
    // A step far longer than the wait proves that Set wakes the waiter itself.
    EXPECT_TRUE(WaitPumping(done, kLongWaitMs, kLongWaitMs));
    EXPECT_FALSE(done.IsSet()) << "an automatic event is taken by its waiter";
}

TEST(MessageUiThread, MessagesFromWorkersArriveThroughTheQtLoop)
{
    test::EnsureUiThread();
    ASSERT_TRUE(UiThread::IsUiThread());
    QEventLoop loop;
    int32_t handlerThread = 0;
    std::vector<int> order;
    MessageReceiver onUi([&](uint32_t, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        handlerThread = CurrentThreadId();
        order.push_back(static_cast<int>(wParam));
        if (order.size() == 3)
            loop.exit(0);
        return 0;
    });
    WorkerThread worker("ToUi");
    ASSERT_TRUE(worker.Start());
    const ReceiverRef target = onUi;
    ASSERT_TRUE(worker.Post([target] {
        for (uintptr_t i = 0; i < 3; ++i)
            PostMessage(target, kMsgValue, i);
    }));
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    giveUp.start(static_cast<int>(kLongWaitMs));
    // Nothing but Qt's own loop runs here: delivery must come through it.
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(handlerThread, UiThread::Id());
}

TEST(MessageUiThread, PumpingWaitOnTheUiThreadAlsoRunsQtEvents)
{
    QCoreApplication& app = test::EnsureUiThread();
    bool qtEventRan = false;
    QMetaObject::invokeMethod(&app, [&] { qtEventRan = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(WaitPumping([&] { return qtEventRan; }, kLongWaitMs));

    // And a worker's send to the waiting user-interface thread is answered.
    MessageReceiver onUi([](uint32_t, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        return static_cast<intptr_t>(wParam) * 2;
    });
    WorkerThread worker("SendToUi");
    ASSERT_TRUE(worker.Start());
    std::atomic<intptr_t> answer{0};
    ThreadEvent answered;
    const ReceiverRef target = onUi;
    ASSERT_TRUE(worker.Post([&, target] {
        intptr_t r = 0;
        SendMessage(target, kMsgValue, 21, 0, nullptr, kLongWaitMs, &r);
        answer = r;
        answered.Set();
    }));
    EXPECT_TRUE(WaitPumping(answered, kLongWaitMs));
    EXPECT_EQ(answer.load(), 42);
}

} // namespace
} // namespace orvia
