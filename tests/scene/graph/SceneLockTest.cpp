// The scene lock: re-entrant for its holder, upgradable from the shared
// side, exclusive against other threads; its timed guard leaves only what it
// got.

#include "scene/graph/SceneLock.h"
#include "scene/graph/SceneLockTimedGuard.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using orvia::SceneLock;

bool OtherThreadGets(SceneLock& lock, bool exclusive)
{
    bool got = false;
    std::thread other([&] {
        got = exclusive ? lock.Enter(0) : lock.EnterShared(0);
        if (got) {
            exclusive ? lock.Leave() : lock.LeaveShared();
        }
    });
    other.join();
    return got;
}

TEST(SceneLock, ReentrantAndExclusive)
{
    SceneLock lock;
    ASSERT_TRUE(lock.Enter());
    ASSERT_TRUE(lock.Enter());
    EXPECT_TRUE(lock.IsHeldByCurrentThread());
    EXPECT_FALSE(OtherThreadGets(lock, true));
    EXPECT_FALSE(OtherThreadGets(lock, false));
    lock.Leave();
    EXPECT_FALSE(OtherThreadGets(lock, true));
    lock.Leave();
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    EXPECT_TRUE(OtherThreadGets(lock, true));
}

TEST(SceneLock, SharedHolderMayTakeTheExclusiveSide)
{
    SceneLock lock;
    ASSERT_TRUE(lock.EnterShared());
    EXPECT_TRUE(OtherThreadGets(lock, false)); // readers share
    EXPECT_FALSE(OtherThreadGets(lock, true));
    {
        SceneLock::Guard upgraded(lock);
        ASSERT_TRUE(upgraded);
        EXPECT_TRUE(lock.IsHeldByCurrentThread());
        EXPECT_FALSE(OtherThreadGets(lock, false));
    }
    EXPECT_TRUE(OtherThreadGets(lock, false));
    lock.LeaveShared();
    EXPECT_TRUE(OtherThreadGets(lock, true));
}

TEST(SceneLock, ATimedGuardThatRanOutLeavesTheHoldersHoldAlone)
{
    SceneLock lock;
    {
        const orvia::SceneLockTimedGuard held(lock, 0);
        ASSERT_TRUE(held);
        EXPECT_FALSE(OtherThreadGets(lock, true));
    }
    EXPECT_TRUE(OtherThreadGets(lock, true)) << "the guard that got the lock left it";

    std::promise<void> taken;
    std::promise<void> release;
    std::thread holder([&] {
        lock.Enter();
        taken.set_value();
        release.get_future().wait();
        lock.Leave();
    });
    taken.get_future().wait();
    {
        const orvia::SceneLockTimedGuard refused(lock, 0);
        EXPECT_FALSE(refused);
    }
    EXPECT_FALSE(OtherThreadGets(lock, false)) << "the holder still holds the exclusive side";
    release.set_value();
    holder.join();
    EXPECT_TRUE(OtherThreadGets(lock, true));
}

} // namespace
