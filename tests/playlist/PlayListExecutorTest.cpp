// The playlist executor against a fake main frame and panel: the order of
// reads and takes, loops, jumps, passed-over rows, the end row, cue-clip
// takes, the board panel's channels and squeezeback numbers.

#include "support/playlist/PlayListRunHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace playlist_executor_test {

using orvia::test::PlayListRunHarness;
using Log = std::vector<std::string>;

int CountOf(const Log& log, const std::string& entry)
{
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

TEST(PlayListExecutorRun, ThreeLinesAreReadAheadAndTakenInOrder)
{
    PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1");
    run.SetLine(1, "Delay", "00:00:00:00", "2");
    run.SetLine(2, "Wait For Key", "", "3");
    ASSERT_TRUE(run.Run(run.Block(0, true)));
    EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0", "play 0", "read 2 0", "play 0", "read 3 0", "play 0"}));
    // The scan found nothing after line 2: the row after it ends the run.
    EXPECT_EQ(run.endRows, std::vector<int32_t>{3});
    EXPECT_EQ(run.Body().Line(3)->Text(orvia::playlist::field::kControl), "End");
    EXPECT_EQ(run.panelLog.back(), "cue 4");
    EXPECT_EQ(CountOf(run.panelLog, "air"), 3);
}

TEST(PlayListExecutorRun, ASingleTakeTakesTheLoadedLineAndReadsTheNext)
{
    PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1");
    run.SetLine(1, "Delay", "00:00:00:00", "2");
    ASSERT_TRUE(run.Run(run.Block(0, false)));
    EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0"}));
    ASSERT_TRUE(run.Run(run.Block(0, false)));
    EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0", "play 0", "read 2 0"}));
}

struct LoopCase
{
    const char* parameter;
    int plays;
    bool stopped;
    const char* message;
};

class PlayListExecutorLoops : public ::testing::TestWithParam<LoopCase>
{
};

TEST_P(PlayListExecutorLoops, PlayTheLinesFromTheTarget)
{
    const LoopCase& c = GetParam();
    PlayListRunHarness run;
    run.SetLine(3, "Delay", "00:00:00:00", "3");
    run.SetLine(4, "Delay", "00:00:00:00", "4");
    run.SetLine(5, "Loop", c.parameter, "");
    const int32_t stopAfter = c.stopped ? 9 : 0;
    ASSERT_TRUE(run.Run(run.Block(3, true), stopAfter));
    const Log log = run.MainFrameLog();
    if (c.stopped)
        EXPECT_GE(CountOf(log, "read 3 0"), 4);
    else
        EXPECT_EQ(CountOf(log, "read 3 0"), c.plays) << c.parameter;
    EXPECT_EQ(run.messages.empty() ? std::string() : run.messages.front(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayListExecutorLoops,
                         ::testing::Values(LoopCase{"3,2", 2, false, ""}, LoopCase{"3,1", 1, false, ""},
                                           LoopCase{"3,0", 0, true, ""},
                                           LoopCase{"3", 1, false, "Invalid Loop Parameter"},
                                           LoopCase{"600,2", 1, false, "Invalid Line Number for Loop"}));

TEST(PlayListExecutorRun, AFileNameWithoutControlIsPassedOver)
{
    PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1");
    run.SetLine(1, "", "", "2");
    run.SetLine(2, "Delay", "00:00:00:00", "3");
    run.SetLine(3, "End", "", "");
    ASSERT_TRUE(run.Run(run.Block(0, true)));
    EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0", "play 0", "read 3 0", "play 0"}));
}

TEST(PlayListExecutorRun, TheLastRowWithAControlGetsEnd)
{
    PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1");
    run.SetLine(499, "Skip", "", "");
    ASSERT_TRUE(run.Run(run.Block(0, true)));
    EXPECT_EQ(run.endRows, std::vector<int32_t>{499});
}

TEST(PlayListExecutorRun, AGotoToItsOwnOrAMissingLineEndsTheRun)
{
    for (const char* target : {"0", "1000"}) {
        PlayListRunHarness run;
        run.SetLine(0, "Goto", target, "");
        EXPECT_TRUE(run.Run(run.Block(0, true))) << target;
        EXPECT_TRUE(run.MainFrameLog().empty()) << target;
    }
}

TEST(PlayListExecutorRun, CueClipTakesNeedTwoPasses)
{
    PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1");
    run.SetLine(1, "Delay", "00:00:00:00", "2");
    orvia::playlist::PlayListStartBlock block = run.Block(0, false);
    block.cueClip = true;
    ASSERT_TRUE(run.Run(block));
    block = run.Block(0, false);
    block.cueClip = true;
    ASSERT_TRUE(run.Run(block));
    EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0"}));
    block = run.Block(0, false);
    block.cueClip = true;
    ASSERT_TRUE(run.Run(block));
    EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0", "play 0", "read 2 0"}));
}

TEST(PlayListExecutorRun, BoardPanelChannelsAndSqueezebackNumbers)
{
    {
        PlayListRunHarness run;
        run.SetLine(0, "Delay", "00:00:00:00", "1", "12");
        orvia::playlist::PlayListStartBlock block = run.Block(0, false);
        block.boardPanel = true;
        ASSERT_TRUE(run.Run(block));
        block = run.Block(0, false);
        block.boardPanel = true;
        ASSERT_TRUE(run.Run(block));
        EXPECT_EQ(run.takeNumbers, std::vector<int32_t>{2});
        EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 12", "play 2"}));
    }
    struct Case
    {
        const char* effect;
        const char* speed;
        int32_t number;
    };
    for (const Case c : {Case{"Sqz-Out", "3", 23}, Case{"Sqz-In", "3", 13}}) {
        PlayListRunHarness run;
        run.SetLine(0, "Delay", "00:00:00:00", "", "", c.effect, c.speed);
        orvia::playlist::PlayListStartBlock block = run.Block(0, true);
        block.boardPanel = true;
        run.SetLine(1, "End", "", "");
        ASSERT_TRUE(run.Run(block));
        EXPECT_EQ(run.takeNumbers, std::vector<int32_t>{c.number}) << c.effect;
    }
}

TEST(PlayListExecutorRun, LineTransitionsGoToTheMainFrameBeforeTheTake)
{
    PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1", "", "Dissolve/Push");
    run.Body().Line(0)->ParseTransitionPair("Dissolve/Push");
    run.SetLine(1, "End", "", "");
    ASSERT_TRUE(run.Run(run.Block(0, true)));
    EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0", "transitions Dissolve/Push", "play 0"}));
}

TEST(PlayListExecutorRun, LineTransitionsCarryTheLinesOwnParameters)
{
    PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "1", "", "Dissolve/None");
    run.Body().Line(0)->ParseTransitionPair("Dissolve/None");
    run.Body().Line(0)->InParams()->m_nFrames = 45;
    run.SetLine(1, "End", "", "");
    ASSERT_TRUE(run.Run(run.Block(0, true)));
    EXPECT_EQ(run.transitionFrames, (std::vector<std::pair<int32_t, int32_t>>{{45, -1}}));
}

// The take reaches the main frame through the frame buffer's playlist take
// with the line's take time (packed BCD, -1 at once) and its wait word; on
// a board panel the line word is the row.
TEST(PlayListExecutorRun, ATakeCarriesTheTakeTimeAndTheLineWord)
{
    using Words = std::vector<std::pair<int32_t, int32_t>>;
    {
        PlayListRunHarness run;
        run.SetLine(0, "Timecode", "01:02:03:04", "1");
        run.SetLine(1, "Delay", "00:00:00:00", "2");
        run.SetLine(2, "End", "", "");
        ASSERT_TRUE(run.Run(run.Block(0, true)));
        EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0", "play 0", "read 2 0", "play 0"}));
        EXPECT_EQ(run.takeWords, (Words{{0x01020304, 0}, {-1, 0}}));
    }
    PlayListRunHarness run;
    run.SetLine(0, "Delay", "00:00:00:00", "");
    run.SetLine(1, "Delay", "00:00:00:00", "1", "12");
    orvia::playlist::PlayListStartBlock block = run.Block(1, false);
    block.boardPanel = true;
    ASSERT_TRUE(run.Run(block));
    block = run.Block(1, false);
    block.boardPanel = true;
    ASSERT_TRUE(run.Run(block));
    EXPECT_EQ(run.takeWords, (Words{{-1, 1}}));
}

TEST(PlayListExecutorRun, AFailedReadMovesOn)
{
    PlayListRunHarness run;
    run.readsFail = true;
    run.SetLine(0, "Delay", "00:00:00:00", "1");
    run.SetLine(1, "Delay", "00:00:00:00", "2");
    run.SetLine(2, "End", "", "");
    ASSERT_TRUE(run.Run(run.Block(0, true)));
    EXPECT_EQ(run.MainFrameLog(), (Log{"read 1 0", "read 2 0"}));
}

} // namespace playlist_executor_test
