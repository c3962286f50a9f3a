// A value kept under its own mutex: writers on several threads lose no
// update, Exchange answers what it replaced, and Get hands out a copy that
// later writes do not change.

#include "platform/threads/Guarded.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using orvia::Guarded;

TEST(Guarded, UpdatesFromManyThreadsAreNotLost)
{
    constexpr int kGuardedThreads = 8;
    constexpr int kGuardedSteps = 10000;
    Guarded<std::vector<int>> values;
    std::vector<std::thread> threads;
    for (int t = 0; t < kGuardedThreads; ++t) {
        threads.emplace_back([&values, t] {
            for (int i = 0; i < kGuardedSteps; ++i)
                values.With([t](std::vector<int>& list) { list.push_back(t); });
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(values.With([](const std::vector<int>& list) { return list.size(); }),
              static_cast<size_t>(kGuardedThreads * kGuardedSteps));
}

TEST(Guarded, ExchangeAnswersTheValueItReplaces)
{
    Guarded<std::string> name(std::string("first"));
    EXPECT_EQ(name.Exchange("second"), "first");
    EXPECT_EQ(name.Get(), "second");
    name.Set({});
    EXPECT_TRUE(name.Get().empty());
}

TEST(Guarded, GetHandsOutACopy)
{
    Guarded<std::vector<int>> values(std::vector<int>{1, 2});
    std::vector<int> copy = values.Get();
    values.With([](std::vector<int>& list) { list.push_back(3); });
    EXPECT_EQ(copy, (std::vector<int>{1, 2}));
    EXPECT_EQ(values.Get(), (std::vector<int>{1, 2, 3}));
}

} // namespace
