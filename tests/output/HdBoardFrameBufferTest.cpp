// The HD board output on a simulated board: standards and modes, video
// resolutions, frame notifications, genlock, delays, refused standards,
// the bounded busy writes and alignment, the clearing prompt and the
// register dump, each as the board's registers and recorded calls show it.

#include "output/hdboard/FrameBufferSolvaneHD.h"

#include "output/hdboard/HdBoardClock.h"
#include "output/hdboard/HdDriverLibrary.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptCollector.h"
#include "support/LogCapture.h"
#include "support/SimHdBoards.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferSolvaneHD;
using orvia::test::SimHdBoards;

// A clock that only counts: every sleep moves it on at once.
class CountingClock : public orvia::IHdBoardClock
{
public:
    void Sleep(int32_t milliseconds) override
    {
        now += milliseconds;
        if (milliseconds > 1)
            sleeps.push_back(milliseconds);
    }
    int64_t NowMs() const override { return now; }
    int64_t now = 0;
    std::vector<int32_t> sleeps; // the waits above a millisecond
};

// One opened HD output on simulated board 0, made with standard `standard`;
// board 0 powers on in SD mode when `sdMode`.
struct OpenHdBoard
{
    explicit OpenHdBoard(int32_t standard = 2, bool sdMode = false) : sim(1)
    {
        // The driver is loaded by the output; the board's power-on mode is set before it opens.
        buffer = std::make_unique<CFrameBufferSolvaneHD>(nullptr, standard);
        SimHdBoards::Set("sd_mode_mask", sdMode ? 1 : 0);
        SimHdBoards::Set("boards", 1);
        clock = std::make_shared<CountingClock>();
        buffer->SetClock(clock);
        opened = buffer->Open(1, 0, 0);
        SimHdBoards::ClearRecord();
        clock->sleeps.clear();
    }
    ~OpenHdBoard()
    {
        for (const char* knob : {"sd_mode_mask", "busy_writes", "refuse_standard", "misaligned", "unknown_code"})
            SimHdBoards::Set(knob, 0);
    }
    uint32_t Control() const { return SimHdBoards::Register(0, 0, 0x00); }
    SimHdBoards sim;
    std::unique_ptr<CFrameBufferSolvaneHD> buffer;
    std::shared_ptr<CountingClock> clock;
    bool opened = false;
};

uint32_t StoredWord(const CFrameBufferSolvaneHD& buffer)
{
    uint32_t word = 0;
    buffer.CFrameBuffer::GetStandard(&word);
    return word;
}

TEST(HdBoardFrameBuffer, OpensTheSimulatedBoardInHdMode)
{
    OpenHdBoard board;
    ASSERT_TRUE(board.opened);
    EXPECT_EQ(board.buffer->GetOutputKind(), 64);
    EXPECT_EQ(board.buffer->GetBoardType(), QStringLiteral("SHD HD-Mode"));
    QString version;
    ASSERT_TRUE(board.buffer->GetVersion(&version));
    EXPECT_EQ(version, QStringLiteral("5"));
    uint32_t word = 0;
    ASSERT_TRUE(board.buffer->GetStandard(&word));
    EXPECT_EQ(word, 0x212u);
    // Opening cleared control bit 20 and wrote the reset word.
    EXPECT_EQ(board.Control() & (1u << 20), 0u);
    EXPECT_EQ(SimHdBoards::Register(0, 0, 0x04), 0x00400400u);
}

TEST(HdBoardFrameBuffer, BoardsBeyondTheCountOrRefusingToOpenStayClosed)
{
    SimHdBoards sim(1);
    CFrameBufferSolvaneHD buffer(nullptr, 2);
    SimHdBoards::Set("boards", 1);
    EXPECT_FALSE(buffer.Open(1, 1, 0));
    EXPECT_EQ(buffer.GetBoardNum(), -1);
    EXPECT_FALSE(buffer.Open(2, 0, 0));
    orvia::test::LogCapture log;
    SimHdBoards::Set("open_fails", 1);
    EXPECT_FALSE(buffer.Open(1, 0, 0));
    EXPECT_EQ(log.Count("SolvaneHD", "HD board 0 did not open"), 1u);
    SimHdBoards::Set("open_fails", 0);
}

TEST(HdBoardFrameBuffer, StandardsAndModes)
{
    {
        // An HD word on a board in SD mode switches the board, waits 5 s and
        // installs the kernel driver again (no installer here: logged).
        orvia::test::LogCapture log;
        OpenHdBoard board(0, true);
        ASSERT_TRUE(board.opened);
        EXPECT_EQ(board.buffer->GetBoardType(), QStringLiteral("SHD SD-Mode"));
        ASSERT_TRUE(board.buffer->SetStandard(0x212));
        const std::vector<std::string> writes = SimHdBoards::LinesStartingWith("SetRegister(0, 0, 0x0, ");
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front(), "SetRegister(0, 0, 0x0, 0xa0000000, 0)");
        ASSERT_FALSE(board.clock->sleeps.empty());
        EXPECT_EQ(board.clock->sleeps.front(), 5000);
        EXPECT_TRUE(board.buffer->IsHD());
        uint32_t word = 0;
        ASSERT_TRUE(board.buffer->GetStandard(&word));
        EXPECT_EQ(word, 0x212u);
        EXPECT_EQ(log.Count("SolvaneHD", "wdreg not run"), 1u);
    }
    {
        // A word the board does not know changes nothing.
        OpenHdBoard board;
        EXPECT_FALSE(board.buffer->SetStandard(0x213));
        EXPECT_TRUE(SimHdBoards::Lines().empty());
    }
    {
        // A word of the board's own mode is set without a switch.
        OpenHdBoard board;
        ASSERT_TRUE(board.buffer->SetStandard(0x123));
        EXPECT_TRUE(SimHdBoards::LinesStartingWith("SetRegister(0, 0, 0x0, 0xa").empty());
        uint32_t word = 0;
        ASSERT_TRUE(board.buffer->GetStandard(&word));
        EXPECT_EQ(word, 0x123u);
        EXPECT_FALSE(board.buffer->IsInterlaced());
    }
}

TEST(HdBoardFrameBuffer, TenRefusedTriesKeepTheStandard)
{
    OpenHdBoard board;
    SimHdBoards::Set("refuse_standard", -1);
    EXPECT_FALSE(board.buffer->SetStandard(0x112));
    EXPECT_EQ(SimHdBoards::LinesStartingWith("SetVideoStandard(0, 25)").size(), 10u);
    uint32_t word = 0;
    ASSERT_TRUE(board.buffer->GetStandard(&word));
    EXPECT_EQ(word, 0x212u);
}

TEST(HdBoardFrameBuffer, VideoResolutionsByMode)
{
    struct Case
    {
        bool sdMode;
        int32_t number;
        bool accepted;
        uint32_t word; // the stored standard word after it
    };
    const Case cases[] = {
        {false, 3, true, 3}, {false, 5, false, 2}, {false, 2, true, 2}, {false, 0, false, 2},
        {true, 2, false, 0}, {true, 1, true, 1},
    };
    for (const Case& c : cases) {
        OpenHdBoard board(c.sdMode ? 0 : 2, c.sdMode);
        ASSERT_TRUE(board.opened);
        EXPECT_EQ(board.buffer->IsStandardSupported(c.number), c.accepted) << c.number;
        EXPECT_EQ(board.buffer->SetVideoRes(c.number), c.accepted) << c.number;
        EXPECT_EQ(StoredWord(*board.buffer), c.word) << c.number;
    }
}

TEST(HdBoardFrameBuffer, FrameNotificationsReportSkippedFramesAsStreamErrors)
{
    struct Case
    {
        int32_t first;
        int32_t second;
        int64_t errors;
    };
    const Case cases[] = {{7, 10, 2}, {7, 8, 0}, {7, 7, 0}, {9, 3, 0}};
    for (const Case& c : cases) {
        OpenHdBoard board;
        orvia::CHdDriverLibrary& library = orvia::CHdDriverLibrary::Process();
        library.ResetLastFrame(0);
        library.Dispatch(1, 0, c.first);
        library.Dispatch(1, 0, c.second);
        EXPECT_EQ(board.buffer->StreamErrors(), c.errors) << c.first << "->" << c.second;
        EXPECT_EQ(board.buffer->LastFrameOnAir(), c.second);
        EXPECT_EQ(board.buffer->FramesOnAir(), 2);
        // Other kinds, a frame of -1 and boards nobody has change nothing.
        library.Dispatch(2, 0, 40);
        library.Dispatch(1, 0, -1);
        library.Dispatch(1, 9, 40);
        EXPECT_EQ(board.buffer->FramesOnAir(), 2);
    }
}

TEST(HdBoardFrameBuffer, GenlockFromTheControlBits)
{
    struct Case
    {
        uint32_t control;
        uint32_t input;
        bool read;
        int32_t source;
    };
    const Case cases[] = {
        {0u << 9, 0, true, 2}, {1u << 9, 0, true, 1},          {2u << 9, 0, true, 0},
        {(2u << 9) | 0x100, 0, true, 4}, {3u << 9, 0, false, -1}, {3u << 9, 1, true, 3},
    };
    OpenHdBoard board;
    for (const Case& c : cases) {
        SimHdBoards::Poke(0, 0, 0x00, c.control);
        SimHdBoards::Poke(0, 2, 0x58, c.input);
        int32_t source = -1;
        EXPECT_EQ(board.buffer->GetGenlock(&source), c.read) << std::hex << c.control;
        EXPECT_EQ(source, c.source) << std::hex << c.control;
    }
    // Setting a source writes bits 8 to 10 and clears the input bit.
    SimHdBoards::Poke(0, 2, 0x58, 1);
    ASSERT_TRUE(board.buffer->SetGenlock(1));
    EXPECT_EQ(board.Control() & 0x700u, 0x300u);
    EXPECT_EQ(SimHdBoards::Register(0, 2, 0x58) & 1u, 0u);
    EXPECT_FALSE(board.buffer->SetGenlock(5));
    ASSERT_TRUE(board.buffer->SetGenlock(3));
    EXPECT_EQ(SimHdBoards::Register(0, 2, 0x58) & 1u, 1u);
    EXPECT_EQ(board.buffer->GenlockAvailable(), 27);
}

TEST(HdBoardFrameBuffer, OptionsAreSwitchesAndDelays)
{
    OpenHdBoard board;
    SimHdBoards::Poke(0, 2, 0x6C, 0xABCD0000u | 950u);
    ASSERT_TRUE(board.buffer->SetOption(18, 70000));
    EXPECT_EQ(SimHdBoards::Register(0, 2, 0x6C), 0xABCDFFFFu);
    ASSERT_TRUE(board.buffer->SetOption(17, 12));
    EXPECT_EQ(SimHdBoards::Register(0, 2, 0x70) & 0xFFFFu, 12u);
    ASSERT_TRUE(board.buffer->SetOption(45, 1));
    EXPECT_EQ(board.Control() & 0x80u, 0x80u);
    ASSERT_TRUE(board.buffer->SetOption(44, 1));
    EXPECT_EQ(board.Control() & 0x80u, 0u);
    EXPECT_FALSE(SimHdBoards::LinesStartingWith("StoreSettings(0)").empty());
    int32_t minimum = 0, byDefault = 0, maximum = 0;
    ASSERT_TRUE(board.buffer->GetDelayRange(&minimum, &byDefault, &maximum, true));
    EXPECT_EQ(std::vector<int32_t>({minimum, byDefault, maximum}), std::vector<int32_t>({100, 950, 2000}));
    SimHdBoards::Poke(0, 0, 0x00, 2u << 9);
    ASSERT_TRUE(board.buffer->GetDelayRange(&minimum, &byDefault, &maximum, false));
    EXPECT_EQ(std::vector<int32_t>({minimum, byDefault, maximum}), std::vector<int32_t>({0, 3, 20}));
}

TEST(HdBoardFrameBuffer, BusyWritesAndAlignmentGiveUp)
{
    orvia::test::LogCapture log;
    OpenHdBoard board;
    const std::vector<uint8_t> frame(board.buffer->BoardFrameBytes(), 0);
    ASSERT_FALSE(frame.empty());
    SimHdBoards::Set("busy_writes", -1);
    EXPECT_EQ(board.buffer->WriteFrame(frame.data(), 5, true), -1);
    EXPECT_GE(board.clock->now, CFrameBufferSolvaneHD::kBusyLimitMs);
    EXPECT_EQ(board.buffer->DroppedFrames(), 1);
    EXPECT_EQ(log.Count("SolvaneHD", "board 0 stayed busy with frame 5: frame dropped"), 1u);
    // Aborted: no retry at all.
    board.buffer->SetCancelRequested(true);
    const int64_t before = board.clock->now;
    EXPECT_EQ(board.buffer->WriteFrame(frame.data(), 6, true), -1);
    EXPECT_EQ(board.clock->now, before);
    EXPECT_EQ(log.Count("SolvaneHD", "board 0 stayed busy with frame 6 (play aborted): frame dropped"), 1u);
    board.buffer->SetCancelRequested(false);
    SimHdBoards::Set("busy_writes", 3);
    EXPECT_EQ(board.buffer->WriteFrame(frame.data(), 7, true), 0);
    EXPECT_EQ(board.buffer->FramesWritten(), 1);

    SimHdBoards::Set("misaligned", -1);
    const int64_t start = board.clock->now;
    EXPECT_FALSE(board.buffer->AlignFrames());
    EXPECT_LE(board.clock->now - start, CFrameBufferSolvaneHD::kAlignLimitMs + 2);
    EXPECT_EQ(log.Count("SolvaneHD", ", given up"), 1u);
    // Aborted: the first look ends it.
    board.buffer->SetCancelRequested(true);
    const int64_t abortedAt = board.clock->now;
    EXPECT_FALSE(board.buffer->AlignFrames());
    EXPECT_LE(board.clock->now - abortedAt, 1) << "the first step's settling only, no retry";
    EXPECT_EQ(log.Count("SolvaneHD", ", play aborted"), 1u);
    board.buffer->SetCancelRequested(false);
    SimHdBoards::Set("misaligned", 4);
    EXPECT_TRUE(board.buffer->AlignFrames());
}

TEST(HdBoardFrameBuffer, AClearingThatStaysBusyAsksRetryOrCancel)
{
    OpenHdBoard board;
    orvia::PromptCollector prompts;
    SimHdBoards::Set("busy_writes", -1);
    EXPECT_TRUE(board.buffer->ClearAllFrameBuffers());
    ASSERT_EQ(prompts.Count(), 1u);
    const orvia::PromptRecord prompt = prompts.Records().front();
    EXPECT_EQ(prompt.text, QStringLiteral("SolvaneHD Board 0 Failed During ClearAllFrameBuffers()"));
    EXPECT_EQ(prompt.buttons, orvia::PromptButtons::RetryCancel);
    EXPECT_GE(board.clock->now, CFrameBufferSolvaneHD::kClearBusyLimitMs);
    SimHdBoards::Set("busy_writes", 0);
    EXPECT_TRUE(board.buffer->ClearAllFrameBuffers());
    EXPECT_EQ(SimHdBoards::LinesStartingWith("WriteFrame(0)").size(), 14u);
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST(HdBoardFrameBuffer, UnknownStandardCodesAreNotAStandard)
{
    orvia::test::LogCapture log;
    OpenHdBoard board;
    SimHdBoards::Set("unknown_code", 1);
    uint32_t word = 0;
    EXPECT_FALSE(board.buffer->GetStandard(&word));
    EXPECT_EQ(log.Count("SolvaneHD", "unknown standard code 99"), 1u);
}

TEST(HdBoardFrameBuffer, RegisterDumpByteForByte)
{
    OpenHdBoard board;
    const std::string path = orvia::JoinHdPath(CLogger::ProgramFolder(), "ListRegisters.txt");
    std::remove(path.c_str());
    for (uint32_t offset = 0; offset <= 0x3C; offset += 4)
        SimHdBoards::Poke(0, 0, offset, 0x11110000u + offset);
    SimHdBoards::Poke(0, 2, 0x134, 0x80000001u);
    board.buffer->DumpRegisters();
    std::ifstream file(path);
    ASSERT_TRUE(file.good()) << path;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string head = "\n\n\nList Registers as of ----- ";
    ASSERT_EQ(text.rfind(head, 0), 0u);
    // The time: "YYYY-MM-DD, hh:mm:ss".
    const size_t time = head.size();
    ASSERT_GT(text.size(), time + 20);
    EXPECT_EQ(text[time + 4], '-');
    EXPECT_EQ(text.substr(time + 10, 2), ", ");
    std::string expected = " ---------------------------\n\n"
                           "                                28   24   20   16   12    8    4    0\n\n"
                           "BAR 0 Reg 00  ----- 11110000  0001 0001 0001 0001 0000 0000 0000 0000 \n\n"
                           "BAR 0 Reg 04  ----- 11110004  0001 0001 0001 0001 0000 0000 0000 0100 \n\n";
    EXPECT_EQ(text.substr(time + 20, expected.size()), expected);
    EXPECT_NE(text.find("BAR 0 Reg 3c  ----- 1111003c  0001 0001 0001 0001 0000 0000 0011 1100 \n\n"),
              std::string::npos);
    EXPECT_NE(text.find("BAR 2 Reg 6c  ----- "), std::string::npos);
    const std::string last = "BAR 2 Reg 134 ----- 80000001  1000 0000 0000 0000 0000 0000 0000 0001 \n\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    size_t lines = 0;
    for (size_t at = text.find("Reg "); at != std::string::npos; at = text.find("Reg ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 16u + 5u);
    // A second dump is appended.
    board.buffer->DumpRegisters();
    std::ifstream again(path);
    const std::string twice((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(twice.size(), text.size() * 2);
    std::remove(path.c_str());
}

} // namespace
