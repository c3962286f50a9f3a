// Periodic timers of both kinds: starting and stopping, no tick after Stop,
// Stop waiting for a tick under way (and not for itself), and the threads the
// ticks run on.

#include "core/timers/ITimerTickTarget.h"
#include "core/timers/MfcglTimer.h"
#include "core/timers/MultimediaTimer.h"
#include "core/timers/StdTimer.h"
#include "core/timers/TimerPacer.h"

#include "platform/log/Logger.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/threads/WorkerThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Generous bounds, for liveness only.
constexpr auto kLongWait = std::chrono::seconds(10);
constexpr uint32_t kLongWaitMs = 10000;

// Spins (yielding) until `done` or the liveness bound.
bool WaitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kLongWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// A timer that counts its ticks, checks the thread they run on and runs an
// optional hook (set before Start) inside each tick.
template <class Base>
class RecordingTimer : public Base
{
public:
    explicit RecordingTimer(std::function<bool()> onRightThread) : m_onRightThread(std::move(onRightThread)) {}
    ~RecordingTimer() override { this->Stop(); }

    void OnTimer() override
    {
        {
            std::lock_guard guard(m_lock);
            ++m_ticks;
            m_wrongThread = m_wrongThread || !m_onRightThread();
            m_tickAfterStop = m_tickAfterStop || m_stopped;
        }
        m_ticked.notify_all();
        if (hook) {
            hook();
        }
    }

    bool WaitForTicks(int count)
    {
        std::unique_lock guard(m_lock);
        return m_ticked.wait_for(guard, kLongWait, [&] { return m_ticks >= count; });
    }
    int Ticks() const
    {
        std::lock_guard guard(m_lock);
        return m_ticks;
    }
    // Marks the point after which a tick is a fault.
    void MarkStopped()
    {
        std::lock_guard guard(m_lock);
        m_stopped = true;
    }
    bool TickAfterStop() const
    {
        std::lock_guard guard(m_lock);
        return m_tickAfterStop;
    }
    bool WrongThread() const
    {
        std::lock_guard guard(m_lock);
        return m_wrongThread;
    }

    std::function<void()> hook;

private:
    const std::function<bool()> m_onRightThread;
    mutable std::mutex m_lock;
    std::condition_variable m_ticked;
    int m_ticks = 0;
    bool m_wrongThread = false;
    bool m_stopped = false;
    bool m_tickAfterStop = false;
};

// Multimedia timers tick on the multimedia-timer thread.
struct MultimediaKind
{
    using Timer = RecordingTimer<CMultimediaTimer>;
    static constexpr int32_t kStopped = CMultimediaTimer::kNoError;

    std::unique_ptr<Timer> Make()
    {
        return std::make_unique<Timer>([] { return orvia::TimerPacer::MultimediaTimers().IsPacerThread(); });
    }
    bool Start(CTimer& timer, uint32_t intervalMs) { return timer.Start(intervalMs); }
    orvia::TimerPacer& Pacer() { return orvia::TimerPacer::MultimediaTimers(); }
};

// Window timers tick on the thread that started them: here a worker with its
// own message loop.
struct StdKind
{
    using Timer = RecordingTimer<CStdTimer>;
    static constexpr int32_t kStopped = 1;

    StdKind() { worker.Start(); }

    std::unique_ptr<Timer> Make()
    {
        return std::make_unique<Timer>([this] { return CurrentThreadId() == worker.ThreadId(); });
    }
    bool Start(CTimer& timer, uint32_t intervalMs)
    {
        bool started = false;
        EXPECT_TRUE(worker.Invoke([&] { started = timer.Start(intervalMs); }, kLongWaitMs));
        return started;
    }
    orvia::TimerPacer& Pacer() { return orvia::TimerPacer::WindowTimers(); }

    orvia::WorkerThread worker{"std-timer-test"};
};

template <class Kind>
class TimerTest : public ::testing::Test
{
protected:
    Kind kind;
};

using Kinds = ::testing::Types<MultimediaKind, StdKind>;
class KindNames
{
public:
    template <class T>
    static std::string GetName(int)
    {
        return std::is_same_v<T, MultimediaKind> ? "Multimedia" : "Std";
    }
};
TYPED_TEST_SUITE(TimerTest, Kinds, KindNames);

TYPED_TEST(TimerTest, SecondStartIsRefusedAndRestartWorks)
{
    auto timer = this->kind.Make();
    EXPECT_EQ(timer->Stop(), 1); // never started
    EXPECT_FALSE(this->kind.Start(*timer, 0));
    EXPECT_FALSE(timer->IsActive());

    ASSERT_TRUE(this->kind.Start(*timer, 5));
    const uint32_t id = timer->GetId();
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(this->kind.Start(*timer, 50));
    EXPECT_EQ(timer->GetId(), id);
    EXPECT_EQ(this->kind.Pacer().PeriodOf(id), 5u); // the first interval stays
    ASSERT_TRUE(timer->WaitForTicks(2));

    EXPECT_EQ(timer->Stop(), TypeParam::kStopped);
    EXPECT_FALSE(timer->IsActive());
    EXPECT_EQ(timer->GetId(), 0u);
    EXPECT_FALSE(this->kind.Pacer().IsScheduled(id)); // the system timer is gone
    EXPECT_EQ(timer->Stop(), 1);

    const int ticks = timer->Ticks();
    ASSERT_TRUE(this->kind.Start(*timer, 1));
    EXPECT_TRUE(timer->WaitForTicks(ticks + 2));
    EXPECT_FALSE(timer->WrongThread());
}

TYPED_TEST(TimerTest, NoTickAfterStopReturns)
{
    auto stopped = this->kind.Make();
    auto probe = this->kind.Make();
    ASSERT_TRUE(this->kind.Start(*stopped, 1));
    ASSERT_TRUE(stopped->WaitForTicks(3));
    stopped->Stop();
    stopped->MarkStopped();
    const int ticks = stopped->Ticks();

    // The probe's ticks come through the same thread (and queue) after
    // anything of the stopped timer that was still on its way.
    ASSERT_TRUE(this->kind.Start(*probe, 1));
    ASSERT_TRUE(probe->WaitForTicks(3));
    EXPECT_EQ(stopped->Ticks(), ticks);
    EXPECT_FALSE(stopped->TickAfterStop());
}

TYPED_TEST(TimerTest, TwoTimersGetTheirOwnIdsAndTicks)
{
    auto first = this->kind.Make();
    auto second = this->kind.Make();
    ASSERT_TRUE(this->kind.Start(*first, 1));
    ASSERT_TRUE(this->kind.Start(*second, 2));
    EXPECT_NE(first->GetId(), second->GetId());
    EXPECT_TRUE(first->WaitForTicks(3));
    EXPECT_TRUE(second->WaitForTicks(3));
    EXPECT_FALSE(first->WrongThread());
    EXPECT_FALSE(second->WrongThread());
}

// A tick blocks until released; Stop (or destroying the timer) on another
// thread must not return before that tick has finished.
TYPED_TEST(TimerTest, StopAndDestructionWaitForATickUnderWay)
{
    enum class Ending { Stop, Destroy };
    for (Ending ending : {Ending::Stop, Ending::Destroy}) {
        SCOPED_TRACE(ending == Ending::Stop ? "Stop" : "destroy");
        auto timer = this->kind.Make();
        std::latch entered(1);
        std::latch release(1);
        std::atomic<bool> first{true};
        std::atomic<bool> tickFinished{false};
        timer->hook = [&] {
            if (first.exchange(false)) {
                entered.count_down();
                release.wait();
                tickFinished = true;
            }
        };
        ASSERT_TRUE(this->kind.Start(*timer, 1));
        entered.wait();

        CTimer* const raw = timer.get();
        std::atomic<bool> sawFinished{false};
        std::jthread stopper([&] {
            if (ending == Ending::Stop) {
                timer->Stop();
            } else {
                timer.reset();
            }
            sawFinished = tickFinished.load();
        });
        // The stopper is inside Stop once the timer reads inactive (the object
        // cannot go before the blocked tick has finished).
        ASSERT_TRUE(WaitFor([&] { return !raw->IsActive(); }));
        release.count_down();
        stopper.join();
        EXPECT_TRUE(sawFinished);
    }
}

TYPED_TEST(TimerTest, StopOrDeleteFromInsideTheTickDoesNotDeadlock)
{
    {
        auto timer = this->kind.Make();
        std::atomic<int32_t> result{-1};
        std::latch stopped(1);
        timer->hook = [&] {
            if (result.load() == -1) {
                result = timer->Stop();
                stopped.count_down();
            }
        };
        ASSERT_TRUE(this->kind.Start(*timer, 1));
        stopped.wait();
        EXPECT_EQ(result.load(), TypeParam::kStopped);
        EXPECT_FALSE(timer->IsActive());
    }
    {
        auto owned = this->kind.Make();
        auto* timer = owned.release();
        std::latch deleted(1);
        timer->hook = [timer, &deleted] {
            // The hook goes with the timer: take what it needs first.
            std::latch* const done = &deleted;
            delete timer;
            done->count_down();
        };
        ASSERT_TRUE(this->kind.Start(*timer, 1));
        deleted.wait();
    }
}

// The canvas view's tick sends to the user-interface thread; that thread may
// be stopping the timer at the same time. Its Stop keeps serving sends.
TEST(MultimediaTimer, StopServesSendsFromTheTickItWaitsFor)
{
    orvia::MessageReceiver receiver([](uint32_t, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload>) {
        return intptr_t{7};
    });
    RecordingTimer<CMultimediaTimer> timer([] { return true; });
    std::latch entered(1);
    std::atomic<bool> first{true};
    std::atomic<bool> sent{false};
    timer.hook = [&] {
        if (!first.exchange(false)) {
            return;
        }
        entered.count_down();
        // Send once the stopping thread waits for this tick.
        if (WaitFor([&] { return !timer.IsActive(); })) {
            intptr_t answer = 0;
            sent = orvia::SendMessage(receiver, orvia::WM_USER + 1, 0, 0, nullptr, kLongWaitMs, &answer) &&
                answer == 7;
        }
    };
    ASSERT_TRUE(timer.Start(1));
    entered.wait();
    timer.Stop();
    EXPECT_TRUE(sent);
}

TEST(StdTimer, TicksRunOnTheStartingThreadThroughItsMessageLoop)
{
    const int32_t self = CurrentThreadId();
    RecordingTimer<CStdTimer> timer([self] { return CurrentThreadId() == self; });
    ASSERT_TRUE(timer.Start(1));
    // Without pumping nothing can tick here; with it the ticks come.
    EXPECT_TRUE(orvia::WaitPumping([&] { return timer.Ticks() >= 3; }, kLongWaitMs));
    EXPECT_FALSE(timer.WrongThread());
    EXPECT_EQ(timer.Stop(), 1);
    // A tick already queued is dropped with the timer's receiver.
    orvia::PumpMessages();
    EXPECT_EQ(CStdTimer::RegisteredCount(), 0u);
}

// A tick for an id that no running timer holds reaches no timer; the same
// dispatch with the running timer's own id does (so the first half is not
// silent merely because nothing ever dispatches).
template <class Kind>
void ExpectOnlyTheRunningIdTicks(void (*dispatch)(uint32_t), std::size_t (*registered)())
{
    RecordingTimer<Kind> timer([] { return true; });
    ASSERT_TRUE(timer.Start(3600 * 1000)); // never ticks by itself here
    const uint32_t id = timer.GetId();
    ASSERT_NE(id, 0u);
    const std::size_t before = registered();

    dispatch(id ^ 0xFFFF0000u);
    dispatch(0xFFFFFFF0u);
    EXPECT_EQ(timer.Ticks(), 0);
    EXPECT_EQ(registered(), before);

    dispatch(id);
    EXPECT_EQ(timer.Ticks(), 1);

    timer.Stop();
    dispatch(id);
    EXPECT_EQ(timer.Ticks(), 1) << "a stopped timer's id no longer reaches it";
}

TEST(TimerDispatch, UnknownIdsReachNoTimer)
{
    ExpectOnlyTheRunningIdTicks<CStdTimer>(&CStdTimer::TimerProc, &CStdTimer::RegisteredCount);
    ExpectOnlyTheRunningIdTicks<CMultimediaTimer>(&CMultimediaTimer::TimeProc, &CMultimediaTimer::RegisteredCount);
}

class MockTickTarget : public orvia::ITimerTickTarget
{
public:
    MOCK_METHOD(void, OnTimerTick, (), (override));
};

TEST(MfcglTimer, TicksReachTheViewOnlyWhenOneIsSet)
{
    CMfcglTimer timer;
    EXPECT_EQ(timer.GetView(), nullptr);
    ASSERT_TRUE(timer.Start(1));

    // Without a view, ticks do nothing: let the timer thread run a few rounds.
    RecordingTimer<CMultimediaTimer> witness([] { return true; });
    ASSERT_TRUE(witness.Start(1));
    ASSERT_TRUE(witness.WaitForTicks(3));

    MockTickTarget view;
    std::atomic<int> viewTicks{0};
    std::atomic<bool> onTimerThread{true};
    EXPECT_CALL(view, OnTimerTick()).WillRepeatedly([&] {
        onTimerThread = onTimerThread && orvia::TimerPacer::MultimediaTimers().IsPacerThread();
        ++viewTicks;
    });
    timer.SetView(&view);
    EXPECT_TRUE(WaitFor([&] { return viewTicks >= 3; }));
    timer.Stop();
    EXPECT_TRUE(onTimerThread);
}

} // namespace
