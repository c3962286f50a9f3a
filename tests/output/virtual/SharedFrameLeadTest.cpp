// How far the renderer may run ahead of the published shared frames: held at
// the most frames ahead until the display run is through all but a few, then
// free to draw the next ones in a row; never held outside a display run, and
// let go at once when the run ends. Whether a draw has a frame to spare.

#include "output/virtual/SharedFrameLead.h"

#include <gtest/gtest.h>

#include <future>

namespace orvia::test::sharedframelead {

constexpr uint32_t kNoWait = 0;
constexpr uint32_t kLongWaitMs = 10000;

void QueueFrames(CSharedFrameLead& lead, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        lead.Queued();
}

TEST(SharedFrameLead, HoldsTheRendererAtTheMostAheadUntilOnlyTheResumeMarkIsLeft)
{
    CSharedFrameLead lead;
    lead.Start();
    for (int32_t ahead = 0; ahead < CSharedFrameLead::kMostAhead; ++ahead) {
        EXPECT_TRUE(lead.WaitForRoom(kNoWait)) << ahead << " ahead";
        lead.Queued();
    }
    EXPECT_FALSE(lead.WaitForRoom(kNoWait)) << "the most frames ahead";
    for (int32_t ahead = CSharedFrameLead::kMostAhead - 1; ahead > CSharedFrameLead::kResumeAt; --ahead) {
        lead.Published();
        EXPECT_FALSE(lead.WaitForRoom(kNoWait)) << ahead << " ahead: still held for the batch";
    }
    lead.Published();
    EXPECT_TRUE(lead.WaitForRoom(kNoWait)) << "down to the resume mark";
    // Free again until the most ahead.
    QueueFrames(lead, CSharedFrameLead::kMostAhead - 1 - CSharedFrameLead::kResumeAt);
    EXPECT_TRUE(lead.WaitForRoom(kNoWait));
    lead.Queued();
    EXPECT_FALSE(lead.WaitForRoom(kNoWait));
}

TEST(SharedFrameLead, AFrameToSpareOnlyBeyondTheOneShownNext)
{
    // A draw may wait (for a movie's decode) without a late frame only when
    // a frame beyond the one the display run shows next is waiting.
    CSharedFrameLead lead;
    QueueFrames(lead, CSharedFrameLead::kMostAhead);
    EXPECT_FALSE(lead.HasSpareFrame()) << "no display run";
    lead.Start();
    EXPECT_FALSE(lead.HasSpareFrame()) << "nothing queued";
    lead.Queued();
    EXPECT_FALSE(lead.HasSpareFrame()) << "only the frame shown next";
    lead.Queued();
    EXPECT_TRUE(lead.HasSpareFrame());
    lead.Published();
    EXPECT_FALSE(lead.HasSpareFrame());
}

TEST(SharedFrameLead, OutsideADisplayRunNothingIsHeld)
{
    CSharedFrameLead lead;
    QueueFrames(lead, 3 * CSharedFrameLead::kMostAhead);
    EXPECT_TRUE(lead.WaitForRoom(kNoWait)) << "never started";
    lead.Start();
    lead.Stop();
    QueueFrames(lead, 3 * CSharedFrameLead::kMostAhead);
    EXPECT_TRUE(lead.WaitForRoom(kNoWait)) << "after the run";
}

TEST(SharedFrameLead, FramesQueuedOutsideARunArePublishedByTheRendererAndDoNotCount)
{
    CSharedFrameLead lead;
    // A play's preloaded frame, or a frame of a play whose run ended early:
    // no run would publish it, so the renderer does, and it never holds.
    for (int32_t frame = 0; frame < 2 * CSharedFrameLead::kMostAhead; ++frame)
        EXPECT_FALSE(lead.Queued()) << "outside a run the renderer publishes";
    lead.Start();
    EXPECT_TRUE(lead.WaitForRoom(kNoWait)) << "what was queued before the run does not count";
    EXPECT_TRUE(lead.Queued()) << "inside a run the run publishes";
    lead.Stop();
    EXPECT_FALSE(lead.Queued());
    // A display run that finds nothing queued lets a held renderer go.
    lead.Start();
    QueueFrames(lead, CSharedFrameLead::kMostAhead);
    EXPECT_FALSE(lead.WaitForRoom(kNoWait));
    lead.NoneQueued();
    EXPECT_TRUE(lead.WaitForRoom(kNoWait));
}

TEST(SharedFrameLead, AHeldRendererWakesAtTheResumeMarkOrWhenTheRunEnds)
{
    const auto heldRenderer = [](bool endRun) {
        CSharedFrameLead lead;
        lead.Start();
        QueueFrames(lead, CSharedFrameLead::kMostAhead);
        auto waited = std::async(std::launch::async, [&] { return lead.WaitForRoom(kLongWaitMs); });
        if (endRun) {
            lead.Stop();
        } else {
            for (int32_t k = CSharedFrameLead::kMostAhead; k > CSharedFrameLead::kResumeAt; --k)
                lead.Published();
        }
        return waited.get();
    };
    EXPECT_TRUE(heldRenderer(false)) << "the display run published its way down";
    EXPECT_TRUE(heldRenderer(true)) << "the run ended";
}

} // namespace orvia::test::sharedframelead
