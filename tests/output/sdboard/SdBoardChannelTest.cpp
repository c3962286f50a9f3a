// The SD board channel (CBlixInterface) over a fake board library: sends,
// replies, breaks, information reads, waits, blits, boot, serial number and
// firmware version, each call checked against its entry.

#include "FakeSdBoard.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fstream>
#include <initializer_list>

#include <gtest/gtest.h>

namespace {

using orvia::CBlixInterface;
using orvia::test::FakeSdBoard;
using orvia::test::FakeSdChannel;

// A channel on the fake board, booted unless asked otherwise.
struct BootedChannel
{
    explicit BootedChannel(FakeSdBoard& board, bool lines625 = true, bool boot = true,
                           const std::string& commandLine = {})
        : fake(board, images.path()),
          channel(nullptr, 0, lines625, fake.Environment(commandLine))
    {
        for (const char* name : {"ZarnLe.out", "ZarnLe64.out", "ZarnLe64a.out", "pcBLIXSqzLE.out"})
            std::ofstream(images.file(name)) << "image";
        if (boot)
            booted = channel.Boot();
        board.calls.clear();
        board.written.clear();
        fake.sleeps.clear();
    }
    orvia::test::TempDir images;
    FakeSdChannel fake;
    CBlixInterface channel;
    bool booted = false;
};

TEST(SdBoardChannel, ACommandToABoardNotBootedIsRefusedWithoutACall)
{
    orvia::test::LogCapture log;
    FakeSdBoard board;
    BootedChannel open(board, true, false);
    EXPECT_FALSE(open.channel.SendCommand("\\PB\\\\"));
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(log.Count("BLIXCmd", "\\PB\\\\ FAILED to FB0; Board not booted or DMA Running"), 1u);
}

TEST(SdBoardChannel, AShortWriteFailsAndAWholeOneIsSent)
{
    orvia::test::LogCapture log;
    FakeSdBoard board;
    BootedChannel open(board);
    ASSERT_TRUE(open.booted);
    EXPECT_TRUE(open.channel.SendCommand("\\VY\\1\\\\"));
    board.writeShortBy = 1;
    EXPECT_FALSE(open.channel.SendCommand("\\VY\\0\\\\"));
    EXPECT_EQ(log.Count("BLIXCmd", "\\VY\\1\\\\ sent to FB0"), 1u);
    EXPECT_EQ(log.Count("BLIXCmd", "\\VY\\0\\\\ FAILED to FB0"), 1u);
}

TEST(SdBoardChannel, ReplyPollingSleepsOnlyWhileMoreThanOneTryRemains)
{
    FakeSdBoard board;
    BootedChannel open(board);
    std::string text;
    EXPECT_FALSE(open.channel.ReadResponse(&text, 1));
    EXPECT_TRUE(open.fake.sleeps.empty());
    EXPECT_FALSE(open.channel.ReadResponse(&text, 10));
    EXPECT_EQ(open.fake.sleeps, std::vector<int32_t>(8, 100));
}

TEST(SdBoardChannel, RepliesWaitingTogetherAreAppended)
{
    FakeSdBoard board;
    BootedChannel open(board);
    board.replies = {"first ", "second"};
    std::string text = "kept ";
    EXPECT_TRUE(open.channel.ReadResponse(&text, 1));
    EXPECT_EQ(text, "kept first second");
}

TEST(SdBoardChannel, InformationReadsAndIdleWaits)
{
    FakeSdBoard board;
    BootedChannel open(board);
    bool busy = true;
    // Board indices above 4 are not asked.
    CBlixInterface sixth(nullptr, 5, true, open.fake.Environment());
    EXPECT_FALSE(sixth.GetInfo(&busy));
    EXPECT_TRUE(busy);
    EXPECT_TRUE(board.calls.empty());
    // Five milliseconds still try once.
    board.busyReads = 100;
    EXPECT_FALSE(open.channel.WaitForIdle(5));
    EXPECT_EQ(board.calls, std::vector<std::string>{"DGetBLIXInfo"});
    EXPECT_TRUE(open.fake.sleeps.empty());
    board.busyReads = 2;
    EXPECT_TRUE(open.channel.WaitForIdle(100));
    EXPECT_EQ(open.fake.sleeps.size(), 2u);
}

TEST(SdBoardChannel, ABreakReadsTheReplyButOnProductCode2304)
{
    struct Case
    {
        int32_t productCode;
        const char* logged;
        size_t sleeps;
    };
    for (const Case& c : {Case{2048, "(resp=BREAK OK)", 0}, Case{2304, "(resp=N\\A)", 0}}) {
        orvia::test::LogCapture log;
        FakeSdBoard board;
        board.productCode = c.productCode;
        BootedChannel open(board);
        board.replies = {"BREAK OK  "};
        EXPECT_TRUE(open.channel.Break());
        EXPECT_EQ(log.Count("BLIXCmd", std::string("BLIX Break called on FB0 ") + c.logged), 1u) << c.productCode;
        EXPECT_EQ(open.fake.sleeps.size(), c.sleeps);
    }
}

TEST(SdBoardChannel, A625LineBoardReads575LinesAndWrites576)
{
    FakeSdBoard board;
    BootedChannel open(board);
    std::vector<uint32_t> pixels(720 * 577);
    EXPECT_TRUE(open.channel.ReadFrame(pixels.data()));
    EXPECT_TRUE(open.channel.WriteFrame(pixels.data(), false));
    ASSERT_EQ(board.calls.size(), 3u);
    EXPECT_EQ(board.calls[0], "DBltPixels(0, -575, 720, 1)");
    EXPECT_EQ(board.calls[1], "DBltPixels(0, -576, 720, 0)");
    EXPECT_EQ(board.written, std::vector<std::string>{"\\ME\\DS\\-1\\1\\\\"});
    FakeSdBoard ntsc;
    BootedChannel open525(ntsc, false);
    EXPECT_TRUE(open525.channel.ReadFrame(pixels.data()));
    EXPECT_EQ(ntsc.calls.front(), "DBltPixels(0, -486, 720, 1)");
}

TEST(SdBoardChannel, ABoardBootsTheImageOfItsProductCode)
{
    struct Case
    {
        int32_t productCode;
        const char* image;
        bool squeeze;
    };
    for (const Case& c : {Case{2048, "ZarnLe.out", false}, Case{2304, "ZarnLe64.out", false},
                          Case{2384, "ZarnLe64a.out", false}, Case{2816, "pcBLIXSqzLE.out", true}}) {
        FakeSdBoard board;
        board.productCode = c.productCode;
        BootedChannel open(board, true, false, "orvia -cw");
        EXPECT_TRUE(open.channel.Boot()) << c.productCode;
        EXPECT_EQ(board.calls.front(), std::string("do_DBoot(0, ") + c.image + ", 1)");
        EXPECT_EQ(open.channel.IsSqueezeBoard(), c.squeeze);
    }
}

TEST(SdBoardChannel, TheStartUpCommandsFollowTheBootWithTheColdStartSwitch)
{
    for (const auto& [line, first] : {std::pair<const char*, const char*>{"orvia -cc", "\\CC\\1\\\\"},
                                      std::pair<const char*, const char*>{"orvia", "\\CC\\0\\\\"}}) {
        FakeSdBoard board;
        BootedChannel open(board, true, false, line);
        ASSERT_TRUE(open.channel.Boot());
        EXPECT_EQ(board.written, (std::vector<std::string>{first, "\\FC\\1\\\\", "\\FC\\2\\\\"})) << line;
    }
}

TEST(SdBoardChannel, ABoardWithoutItsImageStaysUnbooted)
{
    orvia::test::LogCapture log;
    FakeSdBoard board;
    FakeSdChannel fake(board, orvia::test::TempDir().path());
    CBlixInterface channel(nullptr, 0, true, fake.Environment());
    EXPECT_FALSE(channel.Boot());
    EXPECT_FALSE(channel.IsBooted());
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(log.Count("SplashScreen", "Cannot boot SD boards; No Out File Found"), 1u);
    // A product code outside the table has no image either.
    FakeSdBoard unknown;
    unknown.productCode = 4000;
    BootedChannel other(unknown, true, false);
    EXPECT_FALSE(other.channel.Boot());
}

TEST(SdBoardChannel, FirmwareVersionAndSerialNumberTexts)
{
    FakeSdBoard board;
    BootedChannel open(board, true, false);
    for (const auto& [word, text] : {std::pair<int32_t, const char*>{2005, "2.005"}, {7, "0.007"}, {1234, "1.234"}}) {
        board.version = word;
        EXPECT_EQ(open.channel.GetFirmwareVersion(), text);
    }
    std::string serial;
    EXPECT_FALSE(open.channel.GetSerialNumber(&serial));
    EXPECT_EQ(serial, "<Board Not Booted>");
    ASSERT_TRUE(open.channel.Boot());
    board.writeShortBy = 1;
    EXPECT_FALSE(open.channel.GetSerialNumber(&serial));
    EXPECT_EQ(serial, "<Write Failed>");
    board.writeShortBy = 0;
    EXPECT_FALSE(open.channel.GetSerialNumber(&serial));
    EXPECT_EQ(serial, "<Serial Number Not Obtained From Board>");
    // A stale reply is drained first; it is not the number.
    board.replies = {"stale"};
    open.fake.sleeps.clear();
    EXPECT_FALSE(open.channel.GetSerialNumber(&serial));
    EXPECT_EQ(serial, "<Serial Number Not Obtained From Board>");
    EXPECT_EQ(open.fake.sleeps.front(), 250);
}

TEST(SdBoardChannel, AMissingEntryFailsItsCallAndIsLoggedOnce)
{
    orvia::test::LogCapture log;
    FakeSdBoard board;
    FakeSdChannel fake(board);
    fake.entries.MutableEntries().getInfo = nullptr;
    CBlixInterface channel(nullptr, 0, true, fake.Environment());
    bool busy = false;
    EXPECT_FALSE(channel.GetInfo(&busy));
    EXPECT_FALSE(channel.GetInfo(&busy));
    EXPECT_EQ(log.Count("BLIXCmd", "has no entry DGetBLIXInfo"), 1u);
}

TEST(SdBoardChannel, TheTransferWordWaitAnswersFalseAtItsLastReread)
{
    FakeSdBoard board;
    BootedChannel open(board);
    board.transferWord = 0;
    EXPECT_TRUE(open.channel.WaitBufferWord(90));
    board.transferWord = 1;
    EXPECT_FALSE(open.channel.WaitBufferWord(90));
    EXPECT_EQ(open.fake.sleeps, std::vector<int32_t>(3, 30));
}

} // namespace
