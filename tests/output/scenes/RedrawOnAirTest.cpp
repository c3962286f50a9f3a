// A message an output holds on air after its play ended is drawn again when
// it was changed in place (RequestRedraw): a new play draws it and ends as
// it is; a request while a play runs puts that play's end off for a frame
// drawn after it; a scene the output does not hold asks for nothing.

#include "output/playout/PlayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::kStandard720p;
using orvia::test::NewAnimatedPlayItem;
using orvia::test::NewPlayItem;
using orvia::test::TimedOutput;

constexpr int32_t kRedrawMessageFrames = 4;
constexpr uint32_t kRedrawPlayWaitMs = 60000;

CPlayItem* TakeToAir(TimedOutput& fb)
{
    CPlayItem* item = NewAnimatedPlayItem();
    EXPECT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
    EXPECT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    return item;
}

int64_t DrawsOf(TimedOutput& fb, const CPlayItem& item)
{
    const std::vector<int32_t> drawn = fb.DrawnIds();
    return std::count(drawn.begin(), drawn.end(), item.GetId());
}

TEST(RedrawOnAirTest, AMessageHeldOnAirIsDrawnAgainAndStaysOnAir)
{
    TimedOutput fb(kStandard720p, {50, 1}, kRedrawMessageFrames);
    CPlayItem* item = TakeToAir(fb);
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(output.FinishPlay(kRedrawPlayWaitMs));
    const int64_t played = DrawsOf(fb, *item);
    ASSERT_EQ(played, kRedrawMessageFrames);
    ASSERT_EQ(fb.GetRecord().starts, 1);

    EXPECT_TRUE(output.RequestRedraw(*item->GetScene()));
    ASSERT_TRUE(output.FinishPlay(kRedrawPlayWaitMs));
    EXPECT_GT(DrawsOf(fb, *item), played) << "the held message is drawn again";
    EXPECT_EQ(fb.GetRecord().starts, 2) << "by a play of its own";
    EXPECT_EQ(output.GetPlayMapSize(), 1) << "and stays on air";
    EXPECT_FALSE(fb.IsRunning());
}

TEST(RedrawOnAirTest, ASceneTheOutputDoesNotHoldAsksForNothing)
{
    TimedOutput fb(kStandard720p, {50, 1}, kRedrawMessageFrames);
    CPlayItem* item = TakeToAir(fb);
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(output.FinishPlay(kRedrawPlayWaitMs));
    const std::unique_ptr<CPlayItem> elsewhere(NewPlayItem());
    EXPECT_FALSE(output.RequestRedraw(*elsewhere->GetScene()));
    // The canvas side draws nothing on air.
    EXPECT_FALSE(fb.GetCanvasSceneManager()->RequestRedraw(*item->GetScene()));
    EXPECT_EQ(fb.GetRecord().starts, 1) << "no play was started";
}

// An output that, while it draws a message's last frame, has the message
// changed once (from another thread, as automation does).
class ChangedDuringTheLastFrame : public TimedOutput
{
public:
    ChangedDuringTheLastFrame() : TimedOutput(kStandard720p, {50, 1}, kRedrawMessageFrames) {}
    ~ChangedDuringTheLastFrame() override { StopPlayThreads(); }
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        const bool last = TimedOutput::RenderItem(item, frame, field, firstPass);
        if (last && !asked.exchange(true)) {
            std::thread([&] { answered.store(GetOutputSceneManager()->RequestRedraw(*item.GetScene())); }).join();
        }
        return last;
    }
    std::atomic<bool> asked{false};
    std::atomic<bool> answered{false};
};

TEST(RedrawOnAirTest, AChangeDuringTheLastFrameIsDrawnByTheSamePlay)
{
    ChangedDuringTheLastFrame fb;
    CPlayItem* item = TakeToAir(fb);
    CSceneManager& output = *fb.GetOutputSceneManager();
    ASSERT_TRUE(output.FinishPlay(kRedrawPlayWaitMs));
    EXPECT_TRUE(fb.answered.load());
    EXPECT_GT(DrawsOf(fb, *item), kRedrawMessageFrames) << "one frame more after the change";
    EXPECT_EQ(fb.GetRecord().starts, 1) << "in the play that was running";
    EXPECT_FALSE(fb.IsRunning());
}

} // namespace
