// The frame clock of an output: its pause and jump commands as its ticks
// meet them, the pause status, the frames it publishes to a waiter and to
// the transport bar, and a reset.

#include "output/playout/TransportMgr.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/FrameCounterDisplay.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvia::test {
namespace {

// A clock's timer that never ticks by itself during a test: every step is
// the test's own Tick.
constexpr int32_t kTransportIdleInterval = 3600000;

class TransportMgrOwner : public IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return 1; }
    ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    bool HasCanvasView() const override { return true; }
    void StopAll() override {}
    void DeleteAll() override {}
    int32_t current = 0;
};

class TransportMgrOutput : public CFrameBuffer
{
public:
    explicit TransportMgrOutput(IFrameBufferManager* manager) : CFrameBuffer(manager) {}
    ~TransportMgrOutput() override { StopPlayThreads(); }
};

class NotedTransportBar : public ITransportBar
{
public:
    void PostFrame(int32_t frame) override { frames.push_back(frame); }
    std::vector<int32_t> frames;
};

class TransportMgrTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(clock.Start(kTransportIdleInterval, 10, false)); }

    TransportMgrOwner owner;
    TransportMgrOutput buffer{&owner};
    CTransportMgr clock{buffer};
};

TEST_F(TransportMgrTest, AnEndlessPauseHoldsUntilReset)
{
    clock.AddPause(10, CTransportMgr::kEndlessPause);
    clock.Tick();
    EXPECT_EQ(clock.GetPauseCount(), CTransportMgr::kEndlessPause);
    EXPECT_TRUE(buffer.GetStatusText().isEmpty()) << "an endless pause shows no status";
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(clock.Tick());
    EXPECT_EQ(clock.GetPauseCount(), CTransportMgr::kEndlessPause);
    clock.Reset();
    EXPECT_EQ(clock.GetPauseCount(), 0);
    EXPECT_FALSE(clock.IsTimerRunning());
    EXPECT_EQ(clock.GetCommandCount(), 0u);
}

TEST_F(TransportMgrTest, ADelayCountsDownItsTicksWithItsStatus)
{
    clock.AddPause(10, 2);
    clock.Tick();
    EXPECT_EQ(buffer.GetStatusText(), QStringLiteral("Paused for Delay"));
    EXPECT_FALSE(clock.Tick()) << "one tick left";
    EXPECT_TRUE(clock.Tick()) << "the pause ends before any frame was published";
    EXPECT_TRUE(buffer.GetStatusText().isEmpty());
    EXPECT_EQ(clock.GetCommandCount(), 0u) << "each command acts once";
    // ClearPauseCountdown ends a pause at once.
    clock.AddPause(10, 50);
    clock.Tick();
    clock.ClearPauseCountdown();
    EXPECT_EQ(clock.GetPauseCount(), 0);
}

TEST_F(TransportMgrTest, TwoCommandsAtOneFrameActOnConsecutiveTicks)
{
    clock.AddPause(10, 1);
    clock.AddJump(10, 40);
    clock.Tick();
    EXPECT_EQ(clock.GetPauseCount(), 1) << "the first command found acts";
    EXPECT_EQ(clock.GetFrame(), 10);
    clock.Tick(); // the pause's last tick
    clock.Tick();
    EXPECT_EQ(clock.GetFrame(), 40) << "the jump acts on the next tick at the frame";
    EXPECT_EQ(clock.GetPublishedFrame(), 10) << "the frame jumped from is published";
    // A command of another frame waits for its frame.
    clock.AddPause(60, 3);
    clock.Tick();
    EXPECT_EQ(clock.GetPauseCount(), 0);
    EXPECT_EQ(clock.GetCommandCount(), 1u);
}

TEST_F(TransportMgrTest, AWaiterGetsEachPublishedFrameOnce)
{
    EXPECT_EQ(clock.WaitNextFrame(0), CTransportMgr::kNoFrame) << "nothing published yet";
    clock.SetFrame(12);
    clock.Refresh();
    EXPECT_EQ(clock.WaitNextFrame(0), 12);
    EXPECT_EQ(clock.WaitNextFrame(0), CTransportMgr::kNoFrame) << "once per publication";
    clock.Refresh();
    EXPECT_EQ(clock.WaitNextFrame(0), CTransportMgr::kNoFrame) << "the same frame is not published again";
}

TEST_F(TransportMgrTest, FramesReachTheBarOnlyFromTheCurrentBuffer)
{
    NotedTransportBar bar;
    ScopedService<ITransportBar> barService(&bar);
    owner.current = buffer.GetNumber();
    clock.SetFrame(3);
    EXPECT_TRUE(clock.PostFrame());
    EXPECT_TRUE(clock.Tick()) << "a tick shows the frame";
    EXPECT_EQ(bar.frames, (std::vector<int32_t>{3, 3}));
    owner.current = buffer.GetNumber() + 1;
    EXPECT_FALSE(clock.PostFrame()) << "another buffer is current";
    EXPECT_EQ(bar.frames.size(), 2u);
}

TEST(TransportMgrTimer, TheEventFormSignalsEachTickAndStopEndsIt)
{
    TransportMgrOwner owner;
    TransportMgrOutput buffer{&owner};
    CTransportMgr clock(buffer);
    EXPECT_FALSE(clock.Wait(0)) << "no timer";
    EXPECT_FALSE(clock.Start(0, 0, false)) << "a timer needs a period";
    ASSERT_TRUE(clock.Start(1, 5, false));
    EXPECT_EQ(clock.GetFrame(), 5);
    EXPECT_TRUE(clock.Wait(5000));
    clock.Stop();
    EXPECT_FALSE(clock.IsTimerRunning());
    EXPECT_FALSE(clock.Wait(0));
}

} // namespace
} // namespace orvia::test
