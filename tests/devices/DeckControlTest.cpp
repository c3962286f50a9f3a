// The Zarn device's decks over the simulated board and decks: invalid and
// unconnected devices, the jog table, the decks' time code from board
// memory, drop-frame steps, the status poll and bad replies.

#include "ZarnTestBoards.h"

#include "platform/prompt/PromptCollector.h"

#include <string>

namespace orvia::test {
namespace {

using devices::CZarnHardware;

bool ZarnPromptSays(const PromptCollector& prompts, const std::string& text)
{
    for (const PromptRecord& record : prompts.Records())
        if (record.text.contains(QString::fromStdString(text)))
            return true;
    return false;
}

class DeckControl : public ZarnBoardTest
{
};

TEST_F(DeckControl, InvalidDeviceNumbersAnswerFalseWithoutAMessage)
{
    PromptCollector prompts(PromptCollector::Scope::Process);
    SimZarnBoards::ClearRecord();
    for (int32_t device : {17, 0, -5}) {
        SCOPED_TRACE(device);
        EXPECT_FALSE(m_zarn->Load(device, "clip", 1, 0, 10, 0, 0, 0));
        EXPECT_EQ(m_zarn->DeviceState(device), 0);
        EXPECT_FALSE(m_zarn->Play(device, -1, -1, 0, false));
        EXPECT_FALSE(m_zarn->Stop(device));
        EXPECT_FALSE(m_zarn->Jog(device, 20));
        EXPECT_FALSE(m_zarn->GoTo(device, 10));
        EXPECT_FALSE(m_zarn->StepForward(device));
        EXPECT_EQ(m_zarn->GetTimeCode(device), -1);
    }
    // A valid deck nobody allocated is not connected: false, silent too.
    EXPECT_TRUE(m_zarn->Load(2, "clip", 1, 0, 10, 0, 0, 0));
    EXPECT_FALSE(m_zarn->Connected(2));
    EXPECT_FALSE(m_zarn->Stop(2));
    EXPECT_EQ(prompts.Count(), 0u);
    EXPECT_TRUE(SimZarnBoards::LinesStartingWith("DDRCom").empty());
}

TEST_F(DeckControl, JogSpeedsChooseTheCommand)
{
    SimZarnBoards::ClearRecord();
    EXPECT_FALSE(m_zarn->Jog(1, 5));
    EXPECT_TRUE(m_zarn->Jog(1, -20));
    EXPECT_TRUE(m_zarn->Jog(1, 20));
    const std::vector<std::string> lines = SimZarnBoards::LinesStartingWith("DDRCom(");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "DDRCom(1, 7, 0, " + std::to_string(0x40) + ")");
    EXPECT_EQ(lines[1], "DDRCom(1, 10, 20, " + std::to_string(0x30) + ")");
    EXPECT_EQ(lines[2], "DDRCom(1, 7, 20, " + std::to_string(0x30) + ")");
    EXPECT_EQ(SimZarnBoards::DeckMode(0, 0), 5); // jogging
}

TEST_F(DeckControl, TimeCodeComesFromBoardMemory)
{
    ASSERT_TRUE(SimZarnBoards::SetDeckTimeCode(0, 0, 0x00001000)); // 00:00:10:00
    EXPECT_TRUE(DeckShows(300));
    // 23:59:59:29 is what a deck without time code shows.
    ASSERT_TRUE(SimZarnBoards::SetDeckTimeCode(0, 0, 0x23595929));
    EXPECT_TRUE(ZarnWaitFor([&] { return SimZarnBoards::DeckFrame(0, 0) > 300; }));
    EXPECT_TRUE(DeckShows(-1));
}

TEST_F(DeckControl, PlayRunsTheTapeToItsOutPoint)
{
    ASSERT_TRUE(m_zarn->Play(1, 30, 45, -1, false));
    EXPECT_TRUE(ZarnWaitFor([] { return SimZarnBoards::DeckMode(0, 0) == 0 && SimZarnBoards::DeckFrame(0, 0) == 45; }));
    EXPECT_TRUE(DeckShows(45));
    EXPECT_TRUE(m_zarn->GoTo(1, 12));
    EXPECT_TRUE(DeckShows(12));
    EXPECT_TRUE(m_zarn->FastFwd(1));
    EXPECT_TRUE(ZarnWaitFor([] { return SimZarnBoards::DeckFrame(0, 0) > 100; }));
    EXPECT_TRUE(m_zarn->Stop(1));
    EXPECT_EQ(SimZarnBoards::DeckMode(0, 0), 0);
}

TEST_F(DeckControl, StatusPollOfAnInvalidBoardIsReported)
{
    PromptCollector prompts(PromptCollector::Scope::Process);
    EXPECT_FALSE(m_zarn->PollStatus(5, 0));
    EXPECT_TRUE(ZarnPromptSays(prompts, "Invalid device encountered : board (5) port (0)."));
    SimZarnBoards::ClearRecord();
    EXPECT_TRUE(m_zarn->PollStatus(0, 0));
    EXPECT_EQ(SimZarnBoards::LinesStartingWith("GetDDRStat(1)").size(), 1u);
}

TEST_F(DeckControl, ShortRepliesAndBadSumsFailTheCommand)
{
    PromptCollector prompts(PromptCollector::Scope::Process);
    SimZarnBoards::Set("bad_sums", 1);
    EXPECT_FALSE(m_zarn->Stop(1));
    EXPECT_TRUE(ZarnPromptSays(prompts, "ZARN Error: status (" + std::to_string(ZARN_STATUS_BAD_REPLY) +
                                            ") : Stop command failed for device 1."));
    SimZarnBoards::Set("short_replies", 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_zarn->Stop(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The line is whole again for the next command.
    EXPECT_TRUE(m_zarn->Stop(1));
}

TEST_F(DeckControl, ALineSetAgainstTheDeckGetsNoAnswer)
{
    PromptCollector prompts(PromptCollector::Scope::Process);
    EXPECT_FALSE(m_zarn->Stop(3));
    EXPECT_TRUE(ZarnPromptSays(prompts, "ZARN Error: status (" + std::to_string(ZARN_STATUS_NO_REPLY) +
                                            ") : Stop command failed for device 3."));
    EXPECT_TRUE(DeckShows(0));
}

class DropFrameDeck : public ZarnBoardTest
{
protected:
    int SystemTimeCodeMode() const override { return 1; }
};

TEST_F(DropFrameDeck, StepForwardSkipsTheDroppedLabels)
{
    // The board's reader reports drop frame once the time code is set up again.
    SimZarnBoards::Set("tc_drop", 1);
    m_zarn->SetSystemTimeCodeMode(0);
    m_zarn->SetSystemTimeCodeMode(1);
    ASSERT_TRUE(m_zarn->IsDropFrame());
    ASSERT_TRUE(SimZarnBoards::SetDeckTimeCode(0, 0, 0x00005929)); // 00:00:59:29
    ASSERT_TRUE(DeckShows(59 * 30 + 29));
    SimZarnBoards::ClearRecord();
    EXPECT_TRUE(m_zarn->StepForward(1));
    const std::vector<std::string> lines = SimZarnBoards::LinesStartingWith("DDRComAt(1, 13, ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 27), "DDRComAt(1, 13, 0x00010002,");
}

TEST(DeckControlClosed, EveryDeckOperationIsFalseWithoutTheLibrary)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CZarnHardware::kConfigKey);
    CZarnHardware zarn;
    EXPECT_TRUE(zarn.IsClosed());
    EXPECT_FALSE(zarn.Play(1, -1, -1, 0, false));
    EXPECT_FALSE(zarn.Stop(1));
    EXPECT_EQ(zarn.GetTimeCode(1), -1);
    EXPECT_FALSE(zarn.PollStatus(0, 0));
    EXPECT_EQ(zarn.WaitForGPIInput(0, 0), nullptr);
    EXPECT_FALSE(zarn.GPIOutput(0, 1, 2, -1, -1));
    EXPECT_TRUE(zarn.Shutdown(-1));
}

} // namespace
} // namespace orvia::test
