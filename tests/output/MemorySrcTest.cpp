// The frame memory source: its pool and queue through a resize, a standard
// without a picture size, and the frame-changed notices of taken frames.

#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/MemorySrc.h"

#include "output/ports/OutputMainWindow.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::CCaptureFrameItem;
using orvia::CMemorySrc;

// Notes the frame-changed notices (the frame current before each change).
class FrameNotices : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t message, int32_t argument, orvia::CPlayItem*,
                               const QString&) override
    {
        if (message == orvia::msg::UWM_BOARD_FRAME_CHANGED)
            previous.push_back(argument);
        return 0;
    }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t, bool, orvia::CFrameBuffer&) override {}
    std::vector<int32_t> previous;
};

constexpr int32_t kStandard576 = 1;

TEST(MemorySrc, NegativeCountsEmptyThePoolAndAStandardWithoutSizeTakesOnlyZero)
{
    CMemorySrc source(kStandard576, nullptr, 4);
    EXPECT_EQ(source.GetTotalFrames(), 4);
    EXPECT_TRUE(source.SetFrameCount(-5));
    EXPECT_EQ(source.GetTotalFrames(), 0);
    // Standard 6 takes its size from the owner; without one it has none.
    CMemorySrc sizeless(6, nullptr, 0);
    EXPECT_FALSE(sizeless.SetFrameCount(1));
    EXPECT_TRUE(sizeless.SetFrameCount(0));
}

TEST(MemorySrc, ResizingToTheTotalReturnsTheQueuedFramesUnstamped)
{
    CMemorySrc source(kStandard576, nullptr, 5);
    std::vector<CCaptureFrameItem*> queued;
    for (int32_t frame = 0; frame < 3; ++frame) {
        CCaptureFrameItem* item = source.GetFreeFrame();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetSize(), 720 * (576 + 4));
        item->SetFrameNumber(frame);
        source.QueueFrame(item);
        queued.push_back(item);
    }
    EXPECT_TRUE(source.SetFrameCount(source.GetTotalFrames()));
    EXPECT_EQ(source.GetReadyFrame(false), nullptr) << "the queue is empty";
    EXPECT_EQ(source.GetTotalFrames(), 5);
    std::vector<CCaptureFrameItem*> pooled;
    while (CCaptureFrameItem* item = source.GetFreeFrame())
        pooled.push_back(item);
    for (CCaptureFrameItem* item : queued) {
        EXPECT_NE(std::find(pooled.begin(), pooled.end(), item), pooled.end());
        EXPECT_EQ(item->GetFrameNumber(), -1);
    }
    for (CCaptureFrameItem* item : pooled)
        source.ReturnFrame(item);
}

TEST(MemorySrc, TakenFramesTellEachChangeWithTheFrameBefore)
{
    for (const bool tracking : {true, false}) {
        FrameNotices notices;
        orvia::ScopedService<orvia::IOutputMainWindow> window(&notices);
        CMemorySrc source(kStandard576, nullptr, 3);
        source.SetTracking(tracking);
        for (const int32_t frame : {10, 10, 11}) {
            CCaptureFrameItem* item = source.GetFreeFrame();
            ASSERT_NE(item, nullptr);
            item->SetFrameNumber(frame);
            source.QueueFrame(item);
            CCaptureFrameItem* ready = source.GetReadyFrame(true);
            ASSERT_EQ(ready, item);
            source.ReturnFrame(ready);
        }
        EXPECT_EQ(source.GetCurrentFrame(), 11);
        const std::vector<int32_t> expected = tracking ? std::vector<int32_t>{-1, 10} : std::vector<int32_t>{};
        EXPECT_EQ(notices.previous, expected) << tracking;
    }
}

TEST(MemorySrc, VirtualMemoryFramesHoldTheirBytes)
{
    CCaptureFrameItem frame(4096, true);
    ASSERT_TRUE(frame.IsValid());
    frame.GetPixels()[1023] = 7;
    EXPECT_EQ(frame.GetPixels()[1023], 7u);
    CCaptureFrameItem empty(0, false);
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.GetPixels(), nullptr);
}

} // namespace
