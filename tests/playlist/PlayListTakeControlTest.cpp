// Take control of the playlist panel with the playlist lock: takes run,
// are refused with their case or cached under a client's lock and
// replayed when the lock comes back.

#include "automation/root/PlaylistLock.h"
#include "playlist/take/PlayListTakeControl.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace playlist_take_test {

using orvia::automation::CPlaylistLock;
using orvia::playlist::CPlayListTakeControl;

class FakeTakeHost : public orvia::playlist::IPlayListTakeHost
{
public:
    bool HasMainFrame() override { return mainFrame; }
    bool IsExecutorRunning() override { return running; }
    bool IsCurrentBufferBusy() override { return busy; }
    bool HasCurrentBuffer() override { return true; }
    bool IsContinueRequested() override { return continueRequested; }
    void RequestContinue() override
    {
        continueRequested = true;
        ++continues;
    }
    bool IsMessageBoxUp() override { return false; }
    void DismissMessageBoxes() override {}
    void ExecuteTake() override { ++takes; }
    bool MoveCue(int32_t direction) override
    {
        moves.push_back(direction);
        return true;
    }
    void RefreshTakeState() override {}

    bool mainFrame = true;
    bool running = false;
    bool busy = false;
    bool continueRequested = false;
    int continues = 0;
    int takes = 0;
    std::vector<int32_t> moves;
};

class PlayListTakeLock : public ::testing::Test
{
protected:
    std::vector<int32_t> Queue()
    {
        std::vector<int32_t> ids;
        CPlaylistLock copy = m_lock;
        while (copy.QueueLength() > 0)
            ids.push_back(copy.Release());
        return ids;
    }

    CPlaylistLock m_lock;
    FakeTakeHost m_host;
    CPlayListTakeControl m_take{m_host, [this] { return &m_lock; }};
    orvia::test::LogCapture m_log;
};

TEST_F(PlayListTakeLock, AnEmptyQueueTakeHoldsOneUntilTheRunStops)
{
    m_take.OnTake();
    EXPECT_EQ(m_host.takes, 1);
    EXPECT_EQ(Queue(), std::vector<int32_t>{1});
    m_take.OnStopped();
    EXPECT_TRUE(Queue().empty());
}

TEST_F(PlayListTakeLock, APreviousTakeNotFinishedKeepsOne)
{
    m_take.SetIdle(false);
    m_take.OnTake();
    EXPECT_EQ(m_host.takes, 0);
    EXPECT_TRUE((m_log.Count("Playlist", "Take ignored.  Case: Previous take not finished.") > 0));
    EXPECT_EQ(Queue(), std::vector<int32_t>{1});
    EXPECT_FALSE(m_lock.Acquire(2));
}

TEST_F(PlayListTakeLock, BehindAClientOneTakeIsCachedAndReplayed)
{
    const int32_t client = m_lock.NextId();
    ASSERT_TRUE(m_lock.Acquire(client));
    m_take.OnTake();
    m_take.OnTake();
    EXPECT_TRUE((m_log.Count("Playlist", "Take received, will be cached.") > 0));
    EXPECT_EQ(m_host.takes, 0);
    EXPECT_EQ(m_take.CachedCount(), 1U);
    EXPECT_EQ(Queue(), (std::vector<int32_t>{client, 1, 1}));
    // The client's release hands the lock to the playlist: the replay.
    m_lock.Release();
    EXPECT_EQ(m_take.ResolveCached(), 1);
    EXPECT_EQ(m_host.takes, 1);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(PlayListTakeLock, OfTwoCachedTriggersTheLaterIsReplayed)
{
    const int32_t client = m_lock.NextId();
    ASSERT_TRUE(m_lock.Acquire(client));
    m_take.OnTake();
    EXPECT_EQ(m_take.OnLineUpDown(1, false), 0);
    m_lock.Release();
    EXPECT_EQ(m_take.ResolveCached(), 1);
    EXPECT_EQ(m_host.takes, 0);
    EXPECT_EQ(m_host.moves, std::vector<int32_t>{1});
}

TEST_F(PlayListTakeLock, NothingIsCachedWhileThePlaylistPlaysUnderAForeignLock)
{
    const int32_t client = m_lock.NextId();
    ASSERT_TRUE(m_lock.Acquire(client));
    m_host.running = true;
    m_take.OnTake();
    EXPECT_TRUE((m_log.Count("Playlist", "Take ignored.  Case: Playlist locked because Orvia playlist is playing.") > 0));
    EXPECT_EQ(m_take.CachedCount(), 0U);
    EXPECT_EQ(Queue(), std::vector<int32_t>{client});
}

TEST_F(PlayListTakeLock, AMessagePlayingOutsideThePlaylistHasItsPauseReleasedOnce)
{
    m_host.busy = true;
    m_take.OnTake();
    m_take.OnTake();
    EXPECT_EQ(m_host.continues, 1);
    EXPECT_EQ(m_host.takes, 0);
    EXPECT_TRUE((m_log.Count("Playlist", "Take ignored.  Case: Orvia is playing (not through playlist).") > 0));
}

TEST_F(PlayListTakeLock, LineMovesReleaseTheHeadAndOldTriggersExpire)
{
    EXPECT_EQ(m_take.OnLineUpDown(1, true), 0);
    EXPECT_EQ(m_host.moves, std::vector<int32_t>{1});
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(m_take.OnLineUpDown(7, false), 1);
    m_take.SetMaxAge(5);
    m_take.SetClock([] { return std::time_t(100); });
    m_take.CacheTrigger(90, CPlayListTakeControl::kTakeTrigger);
    std::time_t time = 0;
    int32_t kind = 0;
    EXPECT_FALSE(m_take.PopCachedTrigger(&time, &kind));
}

TEST(PlaylistLockTry, LeavesTheQueueAsItIs)
{
    CPlaylistLock lock;
    EXPECT_TRUE(lock.Try(1));
    EXPECT_TRUE(lock.Try(1));
    EXPECT_FALSE(lock.Try(2));
    EXPECT_EQ(lock.QueueLength(), 1U);
    lock.Acquire(2);
    lock.Acquire(1);
    lock.RemoveAll(1);
    EXPECT_EQ(lock.Holder(), 2);
    EXPECT_EQ(lock.QueueLength(), 1U);
}

} // namespace playlist_take_test
