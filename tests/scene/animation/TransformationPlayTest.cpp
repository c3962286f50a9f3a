// A transformation while it plays: pauses hold it, loops move it back, and
// ResolveFrame maps the output clock to its frames.

#include "scene/animation/Transformation.h"
#include "scene/animation/TransformationPlayState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Play = CTransformationPlayState;

class TransformationPlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.SetStart(10);
        ASSERT_TRUE(t.Resize(99.0f, false, true));
        t.ResetPlayState(10);
    }

    // Plays clock frames first..last: records the resolved frame of each,
    // then lets `atFrame` act on the transformation, then advances.
    template <class Action>
    std::vector<int32_t> Play(int32_t first, int32_t last, Action atFrame)
    {
        std::vector<int32_t> resolved;
        for (int32_t clock = first; clock <= last; ++clock) {
            const int32_t frame = t.ResolveFrame(clock);
            resolved.push_back(frame);
            EXPECT_EQ(t.ResolveFrame(-1), frame) << "the current frame follows the clock";
            atFrame(clock, frame);
            t.Advance();
        }
        return resolved;
    }

    CTransformation t{"Default", nullptr};
};

TEST_F(TransformationPlay, TimedPauseHoldsTheFrame)
{
    const auto frames = Play(10, 20, [&](int32_t clock, int32_t) {
        if (clock == 13) {
            t.SetPause(Play::kPauseTimed, 3);
        }
    });
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 3, 3, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(t.IsPaused());
    EXPECT_EQ(t.GetPlayState().GetTimeBase(), 3);
    // After the pause the clock runs three frames ahead of the animation.
    EXPECT_EQ(t.ResolveFrame(30), 17);
}

TEST_F(TransformationPlay, LoopJumpsBackForItsIterations)
{
    // A loop that ends at relative frame 6 and reaches back 4 frames, once.
    const auto frames = Play(10, 24, [&](int32_t, int32_t frame) {
        if (frame == 6) {
            t.ApplyLoop(1, 4, t.GetCurrentFrame());
        }
    });
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(t.GetPlayState().GetLoopCounter(), 0);
}

TEST_F(TransformationPlay, LoopNeverJumpsForwardNorBelowZero)
{
    EXPECT_FALSE(t.ApplyLoop(3, 4, t.GetCurrentFrame() + 10)) << "forward";
    EXPECT_EQ(t.ResolveFrame(-1), 0);
    t.SetCurrentFrame(12);
    EXPECT_TRUE(t.ApplyLoop(3, 50, 12));
    EXPECT_EQ(t.GetCurrentFrame(), 0);
}

TEST_F(TransformationPlay, LoopFlagWrapsTheTransformation)
{
    ASSERT_TRUE(t.Resize(4.0f, false, true));   // five frames
    t.SetLoop(true);
    EXPECT_EQ(t.ResolveFrame(10 + 7), 2);
    const auto frames = Play(10, 21, [](int32_t, int32_t) {});
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
    EXPECT_TRUE(t.IsRunning());
}

TEST_F(TransformationPlay, PauseRelease)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t argument;
    };
    const Case cases[] = {
        {"take", Play::kPauseTake, 0},
        {"event", Play::kPauseEvent, 0},
        {"GPI", Play::kPauseGpi, 7},
        {"GPI output", Play::kPauseGpiOutput, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetPause(c.kind, c.argument);
        EXPECT_TRUE(t.IsPaused());
        EXPECT_FALSE(t.CheckPauseRelease(0, 0));
        const bool gpi = c.kind == Play::kPauseGpi || c.kind == Play::kPauseGpiOutput;
        if (gpi) {
            EXPECT_FALSE(t.GetPlayState().SignalGpi(6)) << "another pin";
            EXPECT_TRUE(t.GetPlayState().SignalGpi(7));
        } else {
            t.GetPlayState().RequestContinue();
        }
        EXPECT_FALSE(t.IsPauseOver(0, 1)) << "never on field 1";
        EXPECT_TRUE(t.IsPauseOver(0, 2));
        EXPECT_TRUE(t.CheckPauseRelease(0, 0));
        EXPECT_FALSE(t.IsPaused());
    }
    // An untimed pause holds the play position until released.
    t.SetPause(Play::kPauseTake, 0);
    const auto frames = Play(10, 13, [](int32_t, int32_t) {});
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 0, 0}));
    t.SetPause(0, 0);
    EXPECT_FALSE(t.IsPaused());
}

TEST_F(TransformationPlay, RunningAndReset)
{
    EXPECT_TRUE(t.IsRunning());
    t.SetCurrentFrame(10 + 99);
    EXPECT_FALSE(t.IsRunning()) << "at its last frame";
    t.SetPause(Play::kPauseTake, 0);
    EXPECT_TRUE(t.IsRunning()) << "paused";
    t.SetDisabled(true);
    EXPECT_FALSE(t.IsRunning()) << "disabled";
    t.SetDisabled(false);

    t.SetAutoFollowKeysPending(true);
    t.ResetPlayState(25);
    EXPECT_FALSE(t.IsPaused());
    EXPECT_EQ(t.GetCurrentFrame(), 25);
    EXPECT_EQ(t.ResolveFrame(-1), 15);
    EXPECT_EQ(t.ResolveFrame(25), 15);
    EXPECT_FALSE(t.GetAutoFollowKeysPending());
}

} // namespace
