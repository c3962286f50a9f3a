// A value threads wait on: a wait ends once a change makes its condition
// hold, a bounded wait answers whether it held, and a wait that takes
// something from the value takes it under the same hold, so that two
// takers never take the same thing.

#include "platform/threads/WatchedValue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace orvia::test::watchedvalue {

using orvia::WatchedValue;

TEST(WatchedValue, AWaitEndsWhenAChangeMakesItsConditionHold)
{
    WatchedValue<int> stage(0);
    std::thread waiter([&stage] {
        stage.Wait([](int s) { return s == 1; });
        stage.Set(2);
    });
    stage.Set(1);
    stage.Wait([](int s) { return s == 2; });
    waiter.join();
    EXPECT_EQ(stage.Get(), 2);
}

TEST(WatchedValue, ABoundedWaitAnswersWhetherItsConditionHeld)
{
    WatchedValue<bool> stop(false);
    EXPECT_FALSE(stop.WaitFor(std::chrono::milliseconds(0), [](bool s) { return s; }));
    stop.Set(true);
    EXPECT_TRUE(stop.WaitFor(std::chrono::hours(1), [](bool s) { return s; }));
    EXPECT_EQ(stop.Change([](bool& s) { s = false; return 7; }), 7);
    EXPECT_FALSE(stop.Get());
}

TEST(WatchedValue, TakersTakeEachThingOnceUnderTheWaitsHold)
{
    constexpr int kWatchedThings = 20000;
    constexpr int kWatchedTakers = 4;
    struct Pile
    {
        int left = 0;
        bool closed = false;
    };
    WatchedValue<Pile> pile;
    std::vector<int> taken(kWatchedTakers, 0);
    std::vector<std::thread> takers;
    for (int t = 0; t < kWatchedTakers; ++t) {
        takers.emplace_back([&pile, &taken, t] {
            for (;;) {
                const bool got = pile.WaitThen([](const Pile& p) { return p.closed || p.left > 0; },
                                               [](Pile& p) {
                                                   if (p.left == 0)
                                                       return false;
                                                   --p.left;
                                                   return true;
                                               });
                if (!got)
                    return;
                ++taken[t];
            }
        });
    }
    for (int i = 0; i < kWatchedThings; ++i)
        pile.Change([](Pile& p) { ++p.left; });
    pile.Change([](Pile& p) { p.closed = true; });
    for (std::thread& taker : takers)
        taker.join();
    int total = 0;
    for (int count : taken)
        total += count;
    EXPECT_EQ(total, kWatchedThings);
    EXPECT_EQ(pile.Get().left, 0);
}

} // namespace orvia::test::watchedvalue
