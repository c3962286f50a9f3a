// Reader/writer locks through their guards: nesting and upgrading on one
// thread, readers and writers on several, failures that must stop the caller,
// and the "LockSTL" setting.

#include "core/lock/IReadWriteLock.h"
#include "core/lock/LockSettings.h"
#include "core/lock/RWLockReentrant.h"
#include "core/lock/ReadWriteLockEx.h"
#include "core/lock/ScopedReadLock.h"
#include "core/lock/ScopedWriteLock.h"

#include "platform/registry/RegistryStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <optional>
#include <thread>

namespace {

using orvia::LockSettings;
using orvia::RwLockCore;
using ::testing::Return;
using ::testing::StrictMock;

// A generous bound, for liveness only.
constexpr auto kLongWait = std::chrono::seconds(10);
constexpr uint32_t kLongWaitMs = 10000;

class MockRwLock : public IRwLock
{
public:
    MOCK_METHOD(bool, ReadLock, (uint32_t), (override));
    MOCK_METHOD(bool, ReadUnlock, (uint32_t), (override));
    MOCK_METHOD(bool, WriteLock, (uint32_t), (override));
    MOCK_METHOD(bool, WriteUnlock, (uint32_t), (override));
};

// Each test starts from the state before start-up and leaves it so.
class LockTest : public ::testing::Test
{
protected:
    void SetUp() override { LockSettings::ResetForTesting(); }
    void TearDown() override { LockSettings::ResetForTesting(); }

    static void LockingOn(int32_t kind = 1) { LockSettings::SetForTesting(kind, true); }
};

const RwLockCore& CoreOf(const IReadWriteLock& object)
{
    if (auto* ex = dynamic_cast<CReadWriteLockEx*>(object.RwLock())) {
        return ex->Core();
    }
    return dynamic_cast<RWLockReentrant&>(*object.RwLock()).Core();
}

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

TEST_F(LockTest, ReaderUpgradesToWriterOnSameThread)
{
    for (int32_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        LockingOn(kind);
        const IReadWriteLock object;
        const RwLockCore& core = CoreOf(object);
        {
            ScopedReadLock read(object);
            ASSERT_TRUE(read.IsLocked());
            {
                ScopedWriteLock write(object);
                ASSERT_TRUE(write.IsLocked());
                EXPECT_TRUE(core.HasWriter());
                ScopedReadLock nestedRead(object);
                ScopedWriteLock nestedWrite(object);
                EXPECT_TRUE(nestedRead.IsLocked());
                EXPECT_TRUE(nestedWrite.IsLocked());
                EXPECT_EQ(core.ReadHoldsOfCurrentThread(), 2u);
                EXPECT_EQ(core.WriteHoldsOfCurrentThread(), 2u);
            }
            // Back to a plain reader.
            EXPECT_FALSE(core.HasWriter());
            EXPECT_EQ(core.ReadHoldsOfCurrentThread(), 1u);
        }
        EXPECT_EQ(core.ReaderThreadCount(), 0u);
        EXPECT_EQ(core.ReadHoldsOfCurrentThread(), 0u);
    }
}

TEST_F(LockTest, TwoReadersHoldAtOnce)
{
    LockingOn();
    const IReadWriteLock object;
    std::latch firstHolds(1);
    std::latch release(1);
    std::jthread first([&] {
        ScopedReadLock read(object);
        EXPECT_TRUE(read.IsLocked());
        firstHolds.count_down();
        release.wait();
    });
    firstHolds.wait();
    {
        ScopedReadLock second(object, kLongWaitMs);
        EXPECT_TRUE(second.IsLocked());
        EXPECT_EQ(CoreOf(object).ReaderThreadCount(), 2u);
    }
    release.count_down();
}

TEST_F(LockTest, WriterExcludesReaders)
{
    LockingOn();
    const IReadWriteLock object;
    const RwLockCore& core = CoreOf(object);
    std::latch writerHolds(1);
    std::latch release(1);
    std::atomic<bool> writerDone{false};
    std::jthread writer([&] {
        ScopedWriteLock write(object);
        EXPECT_TRUE(write.IsLocked());
        writerHolds.count_down();
        release.wait();
        writerDone = true;
    });
    writerHolds.wait();
    {
        // A reader that cannot wait is refused, and its guard gives nothing back.
        ScopedReadLock refused(object, 0);
        EXPECT_FALSE(refused.IsLocked());
        EXPECT_TRUE(refused.Failed());
        EXPECT_FALSE(static_cast<bool>(refused));
    }
    EXPECT_EQ(core.ReaderThreadCount(), 0u);
    EXPECT_EQ(core.ReadHoldsOfCurrentThread(), 0u);

    // A reader that waits gets in only once the writer has finished.
    std::atomic<bool> readerSawWriterDone{false};
    std::jthread reader([&] {
        ScopedReadLock read(object);
        EXPECT_TRUE(read.IsLocked());
        readerSawWriterDone = writerDone.load();
    });
    release.count_down();
    reader.join();
    EXPECT_TRUE(readerSawWriterDone);
}

TEST_F(LockTest, ReaderExcludesWriterAndATimedOutWriterWithdraws)
{
    LockingOn();
    const IReadWriteLock object;
    std::latch readerHolds(1);
    std::latch release(1);
    std::jthread reader([&] {
        ScopedReadLock read(object);
        readerHolds.count_down();
        release.wait();
    });
    readerHolds.wait();
    {
        ScopedWriteLock refused(object, 0);
        EXPECT_TRUE(refused.Failed());
    }
    // The writer's claim is gone: a new reader is not held back by it.
    {
        ScopedReadLock read(object, 0);
        EXPECT_TRUE(read.IsLocked());
    }
    release.count_down();
    reader.join();
    ScopedWriteLock write(object, 0);
    EXPECT_TRUE(write.IsLocked());
}

// Two readers that both ask for the write side would wait for each other for
// ever: the second is refused at once, and once it lets go the first proceeds.
TEST_F(LockTest, SecondUpgraderIsRefusedInsteadOfDeadlocking)
{
    for (int32_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        LockingOn(kind);
        const IReadWriteLock object;
        const RwLockCore& core = CoreOf(object);
        std::latch firstReads(1);
        std::latch mainReads(1);
        std::atomic<bool> firstUpgraded{false};
        std::jthread first([&] {
            ScopedReadLock read(object);
            firstReads.count_down();
            mainReads.wait();
            ScopedWriteLock write(object);
            firstUpgraded = write.IsLocked();
        });
        {
            firstReads.wait();
            ScopedReadLock read(object);
            mainReads.count_down();
            ASSERT_TRUE(WaitFor([&] { return core.UpgradeWaiting(); }));
            ScopedWriteLock write(object);
            EXPECT_TRUE(write.Failed());
            EXPECT_FALSE(write.IsLocked());
        }
        first.join();
        EXPECT_TRUE(firstUpgraded);
        EXPECT_FALSE(core.HasWriter());
        EXPECT_EQ(core.ReaderThreadCount(), 0u);
    }
}

TEST_F(LockTest, NoImplementationMeansNoLockAndNoCrash)
{
    const IReadWriteLock noLock(nullptr);
    {
        // Locking off: nothing is asked of the lock, and the code may run.
        ScopedReadLock read(noLock);
        EXPECT_FALSE(read.Failed());
        EXPECT_FALSE(read.IsLocked());
    }
    LockingOn();
    const IReadWriteLock* noObject = nullptr;
    for (const IReadWriteLock* object : {&noLock, noObject}) {
        ScopedReadLock read(object);
        ScopedWriteLock write(object);
        EXPECT_TRUE(read.Failed());
        EXPECT_TRUE(write.Failed());
        EXPECT_FALSE(read.IsLocked());
        EXPECT_FALSE(write.Lock(kRwLockInfinite));
        EXPECT_FALSE(write.Unlock(kRwLockInfinite));
    }
}

TEST_F(LockTest, GuardsPassTheirTimeOutAndReleaseWithoutLimit)
{
    LockingOn();
    auto mock = std::make_unique<StrictMock<MockRwLock>>();
    auto& lock = *mock;
    const IReadWriteLock object(std::move(mock));

    EXPECT_CALL(lock, ReadLock(250u)).WillOnce(Return(true));
    EXPECT_CALL(lock, ReadUnlock(kRwLockInfinite)).WillOnce(Return(true));
    EXPECT_CALL(lock, WriteLock(kRwLockInfinite)).WillOnce(Return(true));
    EXPECT_CALL(lock, WriteUnlock(kRwLockInfinite)).WillOnce(Return(true));
    {
        ScopedReadLock read(object, 250);
        ScopedWriteLock write(object);
        EXPECT_TRUE(read.IsLocked());
        EXPECT_TRUE(write.IsLocked());
        EXPECT_TRUE(read.Lock(5)); // already held: no second hold
    }
    ::testing::Mock::VerifyAndClearExpectations(&lock);

    // A lock call that fails: the guard holds nothing and releases nothing.
    EXPECT_CALL(lock, WriteLock(kRwLockInfinite)).WillOnce(Return(false));
    {
        ScopedWriteLock write(object);
        EXPECT_TRUE(write.Failed());
        EXPECT_FALSE(write.IsLocked());
    }
    ::testing::Mock::VerifyAndClearExpectations(&lock);

    // A release that fails leaves the guard holding; the destructor tries again.
    EXPECT_CALL(lock, ReadLock(kRwLockInfinite)).WillOnce(Return(true));
    EXPECT_CALL(lock, ReadUnlock(7u)).WillOnce(Return(false));
    EXPECT_CALL(lock, ReadUnlock(kRwLockInfinite)).WillOnce(Return(true));
    {
        ScopedReadLock read(object);
        EXPECT_TRUE(read.Unlock(7));
        EXPECT_TRUE(read.IsLocked());
    }
}

TEST_F(LockTest, SwitchOffTakesNothingUntilAskedExplicitly)
{
    auto mock = std::make_unique<StrictMock<MockRwLock>>();
    auto& lock = *mock;
    const IReadWriteLock object(std::move(mock));
    {
        // Built before the setting is read: it holds nothing, and when locking
        // comes on later it still releases nothing.
        ScopedWriteLock early(object);
        EXPECT_FALSE(early.IsLocked());
        EXPECT_FALSE(early.Failed());
        LockingOn();
    }
    LockSettings::ResetForTesting();
    EXPECT_CALL(lock, ReadLock(3u)).WillOnce(Return(true));
    EXPECT_CALL(lock, ReadUnlock(4u)).WillOnce(Return(true));
    ScopedReadLock read(object);
    EXPECT_TRUE(read.Lock(3)); // explicit Lock works whatever the switch says
    EXPECT_FALSE(read.Unlock(4));
    EXPECT_FALSE(read.IsLocked());
}

TEST_F(LockTest, CopiesGetTheirOwnLockAndAssignmentKeepsIt)
{
    const IReadWriteLock a;
    IReadWriteLock b;
    IRwLock* const bLock = b.RwLock();
    b = a;
    EXPECT_EQ(b.RwLock(), bLock);
    const IReadWriteLock c(a);
    EXPECT_NE(c.RwLock(), nullptr);
    EXPECT_NE(c.RwLock(), a.RwLock());
}

TEST_F(LockTest, LockStlSettingChoosesKindAndSwitch)
{
    struct Case
    {
        std::optional<int> stored; // nullopt: no value
        bool locking;
        bool reentrant;
    };
    const Case cases[] = {
        {std::nullopt, true, false}, // locking is on by default in every mode
        {-1, true, false},
        {0, false, false},
        {1, true, false},
        {2, true, true},
        {7, true, false},
    };
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        LockSettings::ResetForTesting();
        if (c.stored) {
            ASSERT_TRUE(store.WriteProfileInt("Settings", "LockSTL", *c.stored));
        } else {
            store.DeleteValue("Settings", "LockSTL");
        }
        EXPECT_EQ(LockSettings::Load(), c.locking);
        EXPECT_EQ(LockSettings::LockingEnabled(), c.locking);

        const IReadWriteLock object;
        EXPECT_EQ(dynamic_cast<RWLockReentrant*>(object.RwLock()) != nullptr, c.reentrant);
        EXPECT_EQ(dynamic_cast<CReadWriteLockEx*>(object.RwLock()) != nullptr, !c.reentrant);
        ScopedReadLock read(object);
        ScopedWriteLock write(object);
        EXPECT_EQ(read.IsLocked(), c.locking);
        EXPECT_EQ(write.IsLocked(), c.locking);
        EXPECT_FALSE(write.Failed());
    }
    // Read once: a later change of the setting changes nothing.
    ASSERT_TRUE(store.WriteProfileInt("Settings", "LockSTL", 0));
    EXPECT_TRUE(LockSettings::Load());
    EXPECT_TRUE(LockSettings::LockingEnabled());
    store.DeleteValue("Settings", "LockSTL");
}

TEST_F(LockTest, SetLockKindAffectsOnlyLocksBuiltAfterwards)
{
    const IReadWriteLock before;
    EXPECT_EQ(SetLockKind(2), 2);
    const IReadWriteLock after;
    EXPECT_NE(dynamic_cast<CReadWriteLockEx*>(before.RwLock()), nullptr);
    EXPECT_NE(dynamic_cast<RWLockReentrant*>(after.RwLock()), nullptr);
    EXPECT_FALSE(LockSettings::LockingEnabled());
}

} // namespace
