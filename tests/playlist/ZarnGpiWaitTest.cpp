// GPI lines of an ordinary playlist over one simulated Zarn board: an
// output line pulses the board's output and plays on, an input line arms
// the board's input, a line naming the wrong direction says so, and a GPI
// the boards lack plays without a wait.

#include "devices/ZarnTestBoards.h"
#include "platform/services/ServiceSlot.h"
#include "support/playlist/PlayListRunHarness.h"

#include <gtest/gtest.h>

namespace playlist_zarn_gpi_test {

using orvia::test::PlayListRunHarness;
using orvia::test::SimZarnBoards;

class PlayListZarnGpis : public orvia::test::ZarnBoardTest
{
protected:
    void SetUp() override
    {
        ZarnBoardTest::SetUp();
        orvia::InstallService<orvia::devices::CZarnHardware>(m_zarn.get());
    }
    void TearDown() override
    {
        orvia::InstallService<orvia::devices::CZarnHardware>(nullptr);
        ZarnBoardTest::TearDown();
    }
};

TEST_F(PlayListZarnGpis, OutputAndInputLinesUseTheBoardsGpis)
{
    PlayListRunHarness run;
    run.SetLine(0, "GPI", "2 - Output", "1");
    run.SetLine(1, "GPI", "1 - Input", "2");
    SimZarnBoards::ClearRecord();
    ASSERT_TRUE(run.Run(run.Block(0, true), 2));
    EXPECT_EQ(SimZarnBoards::GpoCount(0, 1), 1);
    EXPECT_EQ(SimZarnBoards::LinesStartingWith("GpiInput(1)").size(), 1u);
    EXPECT_TRUE(run.messages.empty());
}

TEST_F(PlayListZarnGpis, AnInputLineOnAnOutputIsRefused)
{
    PlayListRunHarness run;
    run.SetLine(0, "GPI", "2 - Input", "1");
    ASSERT_TRUE(run.Run(run.Block(0, true), 1));
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], "GPI device is configured for Output -- \nCannot issue Input command!");
    EXPECT_EQ(SimZarnBoards::GpoCount(0, 1), 0);
}

TEST_F(PlayListZarnGpis, AGpiTheBoardsLackPlaysWithoutAWait)
{
    PlayListRunHarness run;
    run.SetLine(0, "GPI", "7 - Input", "1");
    SimZarnBoards::ClearRecord();
    ASSERT_TRUE(run.Run(run.Block(0, true), 1));
    EXPECT_TRUE(SimZarnBoards::LinesStartingWith("GpiInput").empty());
    EXPECT_EQ(run.Reads(), 1);
}

} // namespace playlist_zarn_gpi_test
