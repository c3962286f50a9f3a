// The absolute sleep of the output's frame pacing: it never comes back
// before its deadline, also when a signal breaks the sleep on the way, and
// a deadline already past costs no sleep.

#include "platform/timer/MonotonicSleep.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> g_signals{0};

void CountSignal(int)
{
    g_signals.fetch_add(1);
}

TEST(MonotonicSleep, ReturnsAtItsDeadlineNotBeforeEvenWhenASignalBreaksTheSleep)
{
    // A handler without SA_RESTART: the signal breaks the sleep with EINTR.
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = CountSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);
    const auto deadline = Clock::now() + std::chrono::milliseconds(150);
    std::atomic<bool> asleep{false};
    Clock::time_point woke{};
    std::thread sleeper([&] {
        asleep = true;
        orvia::SleepUntilMonotonic(deadline);
        woke = Clock::now();
    });
    while (!asleep)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pthread_kill(sleeper.native_handle(), SIGUSR2);
    sleeper.join();
    sigaction(SIGUSR2, &previous, nullptr);
    EXPECT_EQ(g_signals.load(), 1);
    EXPECT_GE(woke, deadline) << "the broken sleep went back to sleep to the same deadline";

    const auto before = Clock::now();
    orvia::SleepUntilMonotonic(before - std::chrono::seconds(1));
    orvia::SleepUntilMonotonic(Clock::time_point{});
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(100)) << "a deadline past returns at once";
}

} // namespace
