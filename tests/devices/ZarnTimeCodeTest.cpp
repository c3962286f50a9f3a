// The decks' packed time code: packing and the limits on words read from
// board memory, frames to words and back, the deck without time code, and
// the labels and counts drop frame skips.

#include "devices/zarn/ZarnTimeCode.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using devices::DeckFrame;
using devices::FramesToTimeCode;
using devices::IsDroppedLabel;
using devices::kNoTimeCodeWord;
using devices::PackTimeCode;
using devices::StepFrame;
using devices::TimeCodeFormat;
using devices::TimeCodeLabel;
using devices::TimeCodeToFrames;
using devices::UnpackTimeCode;

const TimeCodeFormat kThirty{30, false, false};
const TimeCodeFormat kThirtyDrop{30, false, true};
const TimeCodeFormat kTwentyFive{25, true, false};

TEST(ZarnTimeCode, PacksDigitsFramesLowest)
{
    EXPECT_EQ(PackTimeCode({1, 2, 3, 4}), 0x01020304u);
    EXPECT_EQ(PackTimeCode({23, 59, 59, 29}), 0x23595929u);
}

TEST(ZarnTimeCode, WordsFromBoardMemoryAreLimited)
{
    const TimeCodeLabel label = UnpackTimeCode(0x99999999u, 25);
    EXPECT_EQ(label.hours, 24);
    EXPECT_EQ(label.minutes, 59);
    EXPECT_EQ(label.seconds, 59);
    EXPECT_EQ(label.frames, 24);
}

TEST(ZarnTimeCode, FramesToWordsAndBack)
{
    EXPECT_EQ(FramesToTimeCode(0, kThirty), 0u);
    EXPECT_EQ(FramesToTimeCode(30 * 3600 + 30 * 61 + 5, kThirty), 0x01010105u);
    EXPECT_EQ(FramesToTimeCode(-1, kThirty), kNoTimeCodeWord);
    EXPECT_EQ(TimeCodeToFrames(0x01010105u, kThirty), 30 * 3600 + 30 * 61 + 5);
    EXPECT_EQ(TimeCodeToFrames(0x00000124u, kTwentyFive), 49);
}

TEST(ZarnTimeCode, ADeckShowingTheLastLabelHasNoTimeCode)
{
    EXPECT_EQ(DeckFrame(0x23595929u, kThirty), -1);
    EXPECT_EQ(DeckFrame(0x23595924u, kTwentyFive), -1);
    EXPECT_NE(DeckFrame(0x23595924u, kThirty), -1);
}

TEST(ZarnTimeCode, DroppedLabels)
{
    EXPECT_TRUE(IsDroppedLabel({0, 1, 0, 0}, false));
    EXPECT_TRUE(IsDroppedLabel({0, 1, 0, 1}, false));
    EXPECT_FALSE(IsDroppedLabel({0, 1, 0, 2}, false));
    EXPECT_FALSE(IsDroppedLabel({0, 10, 0, 0}, false));
    EXPECT_TRUE(IsDroppedLabel({0, 2, 0, 4}, true));
    EXPECT_FALSE(IsDroppedLabel({0, 3, 0, 4}, true));
    EXPECT_FALSE(IsDroppedLabel({0, 20, 0, 1}, true));
    EXPECT_TRUE(IsDroppedLabel({0, 10, 0, 1}, true));
}

TEST(ZarnTimeCode, ADropFrameLabelMovesToTheNextKeptOne)
{
    EXPECT_EQ(FramesToTimeCode(1800, kThirtyDrop), 0x00010002u);
    EXPECT_EQ(FramesToTimeCode(18000, kThirtyDrop), 0x00100000u);
}

TEST(ZarnTimeCode, StepForwardSkipsTheDroppedCounts)
{
    const int32_t from = TimeCodeToFrames(0x00005929u, kThirtyDrop);
    const int32_t next = StepFrame(from, true, kThirtyDrop);
    EXPECT_EQ(FramesToTimeCode(next, kThirtyDrop), 0x00010002u);
    EXPECT_EQ(StepFrame(next, false, kThirtyDrop), from);
    EXPECT_EQ(StepFrame(from, true, kThirty), 1800);
    EXPECT_EQ(StepFrame(0, false, kThirty), 0);
}

} // namespace
} // namespace orvia::test
