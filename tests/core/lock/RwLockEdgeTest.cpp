// The two lock kinds called directly, the way the QuickTime layer and the
// guards reach them: unlocks by a thread that holds nothing are refused, a
// writer that times out behind a reader withdraws its claim, and a lone
// reader becomes the writer at once and stays a reader afterwards.

#include "core/lock/RWLockReentrant.h"
#include "core/lock/ReadWriteLockEx.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <thread>

namespace {

constexpr uint32_t kEdgeLongMs = 10000;
constexpr uint32_t kEdgeWriterTimeoutMs = 100;

std::unique_ptr<IRwLock> MakeEdgeLock(int kind)
{
    if (kind == 2)
        return std::make_unique<RWLockReentrant>();
    return std::make_unique<CReadWriteLockEx>();
}

TEST(RwLockEdges, UnlocksOfAThreadHoldingNothingAreRefused)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        auto lock = MakeEdgeLock(kind);
        EXPECT_FALSE(lock->ReadUnlock(0));
        EXPECT_FALSE(lock->WriteUnlock(0));
        // Refused unlocks changed nothing: the lock is still free for a writer.
        EXPECT_TRUE(lock->WriteLock(0));
        EXPECT_TRUE(lock->WriteUnlock(0));
    }
}

TEST(RwLockEdges, AWriterTimingOutBehindAReaderLetsNewReadersIn)
{
    CReadWriteLockEx lock;
    std::latch reading(1);
    std::latch release(1);
    std::thread reader([&] {
        EXPECT_TRUE(lock.ReadLock(kEdgeLongMs));
        reading.count_down();
        release.wait();
        EXPECT_TRUE(lock.ReadUnlock(kEdgeLongMs));
    });
    reading.wait();
    bool writerGot = true;
    std::thread writer([&] { writerGot = lock.WriteLock(kEdgeWriterTimeoutMs); });
    writer.join();
    EXPECT_FALSE(writerGot);
    bool lateReaderGot = false;
    std::thread lateReader([&] {
        lateReaderGot = lock.ReadLock(0);
        if (lateReaderGot)
            lock.ReadUnlock(0);
    });
    lateReader.join();
    EXPECT_TRUE(lateReaderGot) << "the waiting writer was removed";
    release.count_down();
    reader.join();
}

// The re-entrant kind waits without limit, so only the kind with time-outs
// lets another thread try the write side here.
TEST(RwLockEdges, ALoneReaderBecomesTheWriterAndStaysAReader)
{
    {
        auto lock = MakeEdgeLock(2);
        ASSERT_TRUE(lock->ReadLock(0));
        ASSERT_TRUE(lock->WriteLock(0));
        EXPECT_TRUE(lock->WriteUnlock(0));
        EXPECT_TRUE(lock->ReadUnlock(0));
        EXPECT_FALSE(lock->ReadUnlock(0));
    }
    {
        auto lock = MakeEdgeLock(1);
        ASSERT_TRUE(lock->ReadLock(0));
        ASSERT_TRUE(lock->WriteLock(0));
        EXPECT_TRUE(lock->WriteUnlock(0));
        // Still a reader: another thread may read but not write.
        bool otherWrote = true;
        bool otherRead = false;
        std::thread other([&] {
            otherWrote = lock->WriteLock(0);
            otherRead = lock->ReadLock(0);
            if (otherRead)
                lock->ReadUnlock(0);
        });
        other.join();
        EXPECT_FALSE(otherWrote);
        EXPECT_TRUE(otherRead);
        EXPECT_TRUE(lock->ReadUnlock(0));
        EXPECT_FALSE(lock->ReadUnlock(0));
    }
}

} // namespace
