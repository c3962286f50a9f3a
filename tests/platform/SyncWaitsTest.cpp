// The wait wrappers over events and worker threads: their answers for null
// arguments, polls, time-outs and satisfied waits.

#include "platform/messaging/Messaging.h"
#include "platform/threads/SyncWaits.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/WorkerThread.h"

#include <gtest/gtest.h>

namespace {

using orvia::ThreadEvent;
using orvia::WaitHandle;
using orvia::WorkerThread;

TEST(SyncWaits, NullArgumentsAreRefusedWithoutWaiting)
{
    EXPECT_EQ(orvia::SignalEvent(nullptr, true), orvia::E_HANDLE);
    EXPECT_EQ(orvia::WaitForObject(WaitHandle(), 0), orvia::E_INVALIDARG);
    ThreadEvent set(ThreadEvent::ResetMode::Manual, true);
    const WaitHandle handles[2] = {&set, WaitHandle()};
    EXPECT_EQ(orvia::WaitForAllObjects(0, handles, orvia::kInfinite), orvia::E_INVALIDARG);
    EXPECT_EQ(orvia::WaitForAllObjects(-1, handles, orvia::kInfinite), orvia::E_INVALIDARG);
    EXPECT_EQ(orvia::WaitForAllObjects(1, nullptr, 0), orvia::E_INVALIDARG);
    EXPECT_EQ(orvia::WaitForAllObjects(2, handles, 0), orvia::E_HANDLE);
}

TEST(SyncWaits, APollAnswersAbortUntilTheEventIsSet)
{
    ThreadEvent event;
    EXPECT_EQ(orvia::WaitForObject(&event, 0), orvia::E_ABORT);
    EXPECT_EQ(orvia::SignalEvent(&event, true), orvia::S_OK);
    EXPECT_EQ(orvia::WaitForObject(&event, 0), orvia::S_OK);
    EXPECT_EQ(orvia::WaitForObject(&event, 0), orvia::S_OK) << "a manual event stays set";
    EXPECT_EQ(orvia::SignalEvent(&event, false), orvia::S_OK);
    EXPECT_EQ(orvia::WaitForObject(&event, 0), orvia::E_ABORT);

    // An automatic event is taken by the wait that sees it, once all are set.
    ThreadEvent automatic(ThreadEvent::ResetMode::Automatic);
    ThreadEvent manual;
    const WaitHandle both[2] = {&automatic, &manual};
    automatic.Set();
    EXPECT_EQ(orvia::WaitForAllObjects(2, both, 0), orvia::E_ABORT);
    EXPECT_TRUE(automatic.IsSet()) << "not taken by a wait that was not satisfied";
    manual.Set();
    EXPECT_EQ(orvia::WaitForAllObjects(2, both, 0), orvia::S_OK);
    EXPECT_FALSE(automatic.IsSet());
}

TEST(SyncWaits, ThreadsAreSignalledOnceTheyEnd)
{
    WorkerThread running("sync-wait-a");
    WorkerThread ended("sync-wait-b");
    ASSERT_TRUE(running.Start());
    ASSERT_TRUE(ended.Start());
    ended.Stop();
    const WaitHandle threads[2] = {&running, &ended};
    EXPECT_EQ(orvia::WaitForAllObjects(2, threads, 0), orvia::E_ABORT);
    EXPECT_EQ(orvia::WaitForObject(&ended, 0), orvia::S_OK);
    running.Stop();
    EXPECT_EQ(orvia::WaitForAllObjects(2, threads, orvia::kInfinite), orvia::S_OK);
}

} // namespace
