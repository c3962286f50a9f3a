// The SD board controller of automation's video capture over the simulated
// board: the channel check (above 5, no SD-board frame buffer, a booted
// board), commands sent to the board, its scan and its picture read whole
// or reduced, and the fallback board of a scan read.

#include "output/sdboard/ZarnLeBoardCtlr.h"

#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"
#include "support/SimSdBoards.h"

#include <gtest/gtest.h>

namespace zarn_le_board_ctlr_test {

using orvia::CZarnLeBoardCtlr;
using orvia::ISdBoardController;
using orvia::test::SimSdBoards;

TEST(ZarnLeBoardCtlr, ChannelsWithoutABoardAnswerTheirCheckAndTouchNothing)
{
    CZarnLeBoardCtlr controller([](int32_t) { return nullptr; });
    EXPECT_EQ(controller.CheckChannel(6), ISdBoardController::kChannelAboveRange);
    EXPECT_EQ(controller.CheckChannel(0), ISdBoardController::kChannelMissing) << "no frame buffer";
    std::vector<uint8_t> pixels;
    EXPECT_EQ(controller.ReadFrame(&pixels, 6, true), ISdBoardController::kChannelAboveRange);
    EXPECT_EQ(controller.ReadFrame(&pixels, 1, true), ISdBoardController::kChannelMissing);
    EXPECT_TRUE(pixels.empty());
    EXPECT_FALSE(controller.Send("\\VY\\1\\\\", 0));
    EXPECT_FALSE(controller.IsBusy(0));
    EXPECT_EQ(controller.LineCount(0), 0);
}

TEST(ZarnLeBoardCtlr, ABootedBoardTakesCommandsAndGivesItsPicture)
{
    SimSdBoards sim(1);
    orvia::CFrameBufferKor buffer(nullptr, 1, QStringList{"orvia"});
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    CZarnLeBoardCtlr controller([&buffer](int32_t board) { return board == 0 ? &buffer : nullptr; },
                                [] { return 0; });
    EXPECT_EQ(controller.CheckChannel(0), ISdBoardController::kChannelUsable);
    EXPECT_EQ(controller.CheckChannel(1), ISdBoardController::kChannelMissing);

    SimSdBoards::ClearRecord();
    EXPECT_TRUE(controller.Send("\\VY\\1\\\\", 0));
    const std::vector<std::string> sent = SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(0, ");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\\VY\\1\\\\"), std::string::npos);

    const int32_t lines = controller.LineCount(0);
    EXPECT_EQ(lines, buffer.Interface()->Is625Lines() ? 576 : 486);
    EXPECT_EQ(controller.LineCount(3), lines) << "a failed channel asks about the fallback board";
    std::vector<uint8_t> pixels;
    ASSERT_EQ(controller.ReadFrame(&pixels, 0, true), ISdBoardController::kChannelUsable);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(lines) * 720 * 4);
    ASSERT_EQ(controller.ReadFrame(&pixels, 0, false), ISdBoardController::kChannelUsable);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(lines - 5) * 710 * 4);
}

} // namespace zarn_le_board_ctlr_test
