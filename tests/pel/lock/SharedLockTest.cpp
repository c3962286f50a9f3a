// The upgradable reader/writer lock: shared holders, exclusive waiters and
// upgrades, with real threads.

#include "pel/lock/LockThreadSlots.h"
#include "pel/lock/SharedLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace orvia::pel;
using namespace std::chrono_literals;

// Waits (bounded) until the condition holds.
template <typename Condition>
bool Eventually(Condition condition)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

class Gate {
public:
    void Open()
    {
        std::lock_guard guard(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock guard(m_mutex);
        m_changed.wait(guard, [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

TEST(PelSharedLock, ExclusiveWaitsForEverySharedHolder)
{
    CSharedLock lock;
    Gate releaseFirst;
    Gate releaseSecond;
    std::atomic<int> holding{0};
    std::thread first([&] {
        lock.LockShared(true);
        ++holding;
        releaseFirst.Wait();
        lock.LockShared(false);
    });
    std::thread second([&] {
        lock.LockShared(true);
        ++holding;
        releaseSecond.Wait();
        lock.LockShared(false);
    });
    ASSERT_TRUE(Eventually([&] { return holding == 2; }));
    std::atomic<bool> exclusive{false};
    std::thread writer([&] {
        lock.LockExclusive();
        exclusive = true;
        lock.Unlock();
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(exclusive);
    releaseFirst.Open();
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(exclusive) << "one shared holder is left";
    releaseSecond.Open();
    EXPECT_TRUE(Eventually([&] { return exclusive.load(); }));
    first.join();
    second.join();
    writer.join();
}

TEST(PelSharedLock, SoleHolderUpgradesAtOnceKeepingItsOtherHolding)
{
    CSharedLock lock;
    lock.LockShared(true);
    lock.LockShared(true);
    EXPECT_EQ(GetThreadSharedDepth(), 2);
    lock.Upgrade();
    EXPECT_EQ(lock.GetSharedCount(), 1);
    EXPECT_EQ(lock.GetThreadSharedCount(), 1);
    lock.Unlock();
    lock.LockShared(false);
    EXPECT_EQ(lock.GetSharedCount(), 0);
    EXPECT_EQ(lock.GetThreadSharedCount(), 0);
}

TEST(PelSharedLock, UpgradeBeatsAWaitingExclusiveLock)
{
    CSharedLock lock;
    std::vector<std::string> order;
    std::mutex orderLock;
    const auto record = [&](const char* who) {
        std::lock_guard guard(orderLock);
        order.emplace_back(who);
    };
    Gate readerRelease;
    std::atomic<bool> readerHolds{false};
    std::thread reader([&] {
        lock.LockShared(true);
        readerHolds = true;
        readerRelease.Wait();
        lock.LockShared(false);
    });
    ASSERT_TRUE(Eventually([&] { return readerHolds.load(); }));

    std::atomic<bool> writerStarted{false};
    std::thread writer([&] {
        writerStarted = true;
        lock.LockExclusive();
        record("exclusive");
        lock.Unlock();
    });
    ASSERT_TRUE(Eventually([&] { return writerStarted.load(); }));
    std::this_thread::sleep_for(20ms); // the writer is waiting

    std::atomic<bool> upgrading{false};
    std::thread upgrader([&] {
        lock.LockShared(true);
        upgrading = true;
        lock.Upgrade();
        record("upgrade");
        std::this_thread::sleep_for(10ms);
        lock.Unlock();
    });
    ASSERT_TRUE(Eventually([&] { return upgrading.load(); }));
    std::this_thread::sleep_for(20ms); // the upgrader waits for the reader
    readerRelease.Open();
    reader.join();
    upgrader.join();
    writer.join();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "upgrade");
    EXPECT_EQ(order[1], "exclusive");
}

TEST(PelSharedLock, TwoSimultaneousUpgradersBothComplete)
{
    // With a single waiting-upgrader slot the second upgrader overwrote the
    // first, which then waited for ever. Upgraders now queue.
    for (int round = 0; round < 20; ++round) {
        CSharedLock lock;
        Gate go;
        std::atomic<int> holding{0};
        std::atomic<int> exclusiveInside{0};
        std::atomic<int> done{0};
        std::atomic<bool> overlap{false};
        const auto body = [&] {
            lock.LockShared(true);
            ++holding;
            go.Wait();
            lock.Upgrade();
            if (++exclusiveInside > 1)
                overlap = true;
            std::this_thread::sleep_for(1ms);
            --exclusiveInside;
            lock.Unlock();
            ++done;
        };
        std::thread a(body);
        std::thread b(body);
        std::thread c(body);
        ASSERT_TRUE(Eventually([&] { return holding == 3; }));
        go.Open();
        EXPECT_TRUE(Eventually([&] { return done == 3; })) << "an upgrader hangs";
        a.join();
        b.join();
        c.join();
        EXPECT_FALSE(overlap) << "two exclusive owners at once";
        EXPECT_EQ(lock.GetSharedCount(), 0);
    }
}

TEST(PelSharedLock, ReentrantSharedAndExclusiveOnOneThread)
{
    CSharedLock lock;
    lock.LockExclusive();
    lock.LockShared(true); // the critical section is re-entrant
    EXPECT_EQ(lock.GetThreadSharedCount(), 1);
    lock.LockShared(false);
    lock.Unlock();

    const uint32_t previous = SetLockStatistics(1);
    const long upgrades = CSharedLock::Upgrades();
    lock.LockShared(true);
    lock.Upgrade();
    lock.Unlock();
    EXPECT_EQ(CSharedLock::Upgrades(), upgrades + 1);
    SetLockStatistics(previous);
    EXPECT_GE(CSharedLock::LiveLocks(), 1);
}

} // namespace
