// Playback out of an SD board's field memory on the simulated board: the
// BA command, the field writer's pass over a memory source (pauses, an
// abort, the waits that end it), a board that is busy and one that never
// starts.

#include "output/FrameBufferManager.h"
#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputMainWindow.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"
#include "support/SimSdBoards.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvia::CBlixInterface;
using orvia::CFrameBufferKor;
using orvia::CMemorySrc;
using orvia::test::LogCapture;
using orvia::test::SimSdBoards;

// How long a test waits for the writer's pass to end.
constexpr uint32_t kFieldsPassWaitMs = 10000;

// One opened SD-board frame buffer on a simulated board (standard 1: 625
// lines, 0: 525 lines), its channel with field memory, and a memory source
// of `frames` frames for the writer.
struct FieldBoard
{
    explicit FieldBoard(int32_t standard = 1, int32_t frames = 12)
        : sim(1), buffer(nullptr, standard, QStringList{"orvia"})
    {
        opened = buffer.Open(1, 0, 0) && channel()->PrepareFieldMemory();
        source = std::make_unique<CMemorySrc>(standard, &buffer, frames);
        channel()->SetFieldSource(source.get(), false);
        SimSdBoards::ClearRecord();
    }
    CBlixInterface* channel() const { return buffer.Interface(); }
    // Frames numbered `numbers`, queued in that order.
    void Queue(const std::vector<int32_t>& numbers) const
    {
        for (int32_t number : numbers) {
            orvia::CCaptureFrameItem* item = source->GetFreeFrame();
            ASSERT_NE(item, nullptr);
            item->SetFrameNumber(number);
            source->QueueFrame(item);
        }
    }
    static std::vector<int> Shown() { return SimSdBoards::ShownFrames(SimSdBoards::Lines(), 0); }
    SimSdBoards sim;
    CFrameBufferKor buffer;
    std::unique_ptr<CMemorySrc> source;
    bool opened = false;
};

std::string FieldsWritten(const std::string& text)
{
    return "DWriteMemPCBLIXRT(0, " + std::to_string(text.size()) + ", " + text + ")";
}

TEST(SdBoardFields, APlayWithoutLimitAsksForEveryFieldAndShowsTheFramesInOrder)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    board.Queue({0, 1, 2, 3});
    ASSERT_TRUE(board.channel()->StartPlay(-1, false));
    board.channel()->SetFieldLimit(4);
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    EXPECT_EQ(SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(0, "),
              std::vector<std::string>{FieldsWritten("\\BA\\2\\-1\\\\")});
    EXPECT_EQ(board.channel()->GetPlayedFrames(), 4);
    EXPECT_EQ(FieldBoard::Shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(board.channel()->IsFieldPlaybackRunning()) << "the pass ends with a break";
}

TEST(SdBoardFields, AHeldPauseShowsItsFrameFourMoreTimesUncounted)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    int asked = 0;
    board.channel()->SetPauseHandler([&](const CBlixInterface::FieldPause& pause, bool) {
        EXPECT_EQ(pause.frame, 2);
        ++asked;
        return true;
    });
    board.channel()->AddPause({2, true});
    // Frame 2 comes five times: once counted, then the four repeats.
    board.Queue({0, 1, 2, 2, 2, 2, 2, 3, 4});
    ASSERT_TRUE(board.channel()->StartPlay(-1, false));
    board.channel()->SetFieldLimit(5);
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(board.channel()->GetPlayedFrames(), 5);
    EXPECT_EQ(board.source->GetReadyFrame(false), nullptr) << "every frame was taken";
    EXPECT_EQ(FieldBoard::Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SdBoardFields, AStillHeldPauseHoldsItsFrameUntilReleased)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    int asked = 0;
    board.channel()->SetPauseHandler([&](const CBlixInterface::FieldPause&, bool) { return ++asked >= 3; });
    board.channel()->AddPause({1, false});
    board.Queue({0, 1, 2, 3});
    ASSERT_TRUE(board.channel()->StartPlay(-1, false));
    board.channel()->SetFieldLimit(4);
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    EXPECT_EQ(asked, 3) << "asked at each frame while held";
    EXPECT_EQ(board.channel()->GetPlayedFrames(), 4);
    EXPECT_EQ(FieldBoard::Shown(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SdBoardFields, APauseReleasedOnThePlaysLastFrameEndsThePlay)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    board.channel()->SetPauseHandler([](const CBlixInterface::FieldPause&, bool) { return true; });
    board.channel()->AddPause({1, false});
    board.Queue({0, 1, 2});
    ASSERT_TRUE(board.channel()->StartPlay(-1, false));
    board.channel()->SetFieldLimit(3);
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    EXPECT_EQ(board.channel()->GetPlayedFrames(), 2);
}

TEST(SdBoardFields, AnAbortWaitsOnNegatedFramesTakingNone)
{
    LogCapture log;
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    board.Queue({0, 1, 2});
    board.source->SetCurrentFrame(7);
    board.buffer.SetCancelRequested(true);
    ASSERT_TRUE(board.channel()->StartPlay(3, false));
    EXPECT_FALSE(board.channel()->PlayComplete().Wait(300)) << "an aborted pass goes on until stopped";
    board.channel()->StopFieldWriter();
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    EXPECT_EQ(board.channel()->GetPlayedFrames(), 0);
    EXPECT_EQ(board.source->GetTotalFrames(), 12);
    int queued = 0;
    while (board.source->GetReadyFrame(false))
        ++queued;
    EXPECT_EQ(queued, 3) << "no frame was taken";
    EXPECT_GT(log.Count("BLIXCmd", "WaitForSync (-7, Odd)"), 0u);
}

TEST(SdBoardFields, ThePassEndsWithTheWaitsOfItsLineStandard)
{
    struct Case
    {
        int32_t standard;
        const char* wait;
        size_t count;
    };
    const Case cases[] = {{1, "WaitForSync (-625, Even)", 1}, {0, "WaitForSync (-99999999, ", 2}};
    for (const Case& c : cases) {
        LogCapture log;
        {
            FieldBoard board(c.standard);
            ASSERT_TRUE(board.opened);
            board.Queue({0});
            ASSERT_TRUE(board.channel()->StartPlay(1, false));
            ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
            EXPECT_EQ(board.channel()->GetPlayedFrames(), 1);
        }
        EXPECT_EQ(log.Count("BLIXCmd", c.wait), c.count) << c.standard;
        EXPECT_EQ(log.Count("BLIXCmd", "WaitForSync (-625"), c.standard == 1 ? 1u : 0u) << c.standard;
    }
}

TEST(SdBoardFields, ABusyBoardRefusesTheStartAndSetsPlayCompleteAtOnce)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    SimSdBoards::Set("busy_reads", 1000);
    ASSERT_TRUE(board.channel()->SendCommand("\\VM\\\\"));
    SimSdBoards::ClearRecord();
    EXPECT_FALSE(board.channel()->StartPlay(-1, false));
    EXPECT_TRUE(board.channel()->PlayComplete().IsSet());
    EXPECT_TRUE(SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(0, ").empty()) << "no BA";
}

TEST(SdBoardFields, ARefusedStartUsesUpNoFrameBeforeTheBoardPlays)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    board.Queue({0, 1, 2});
    SimSdBoards::Set("refuse", 1);
    EXPECT_FALSE(board.channel()->StartPlay(-1, false));
    EXPECT_TRUE(board.channel()->PlayComplete().IsSet()) << "no pass runs, so nobody waits for one";
    // Several fields go by before the retry.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SimSdBoards::Set("refuse", 0);
    ASSERT_TRUE(board.channel()->StartPlay(-1, false));
    board.channel()->SetFieldLimit(3);
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    EXPECT_EQ(board.channel()->GetPlayedFrames(), 3);
    EXPECT_EQ(FieldBoard::Shown(), (std::vector<int>{0, 1, 2})) << "the board shows the play from its first frame";
}

TEST(SdBoardFields, AWaiterRightAfterTheStartWaitsForThisPlaysPassNotTheLast)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    board.Queue({0});
    ASSERT_TRUE(board.channel()->StartPlay(-1, false));
    board.channel()->SetFieldLimit(1);
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    board.Queue({0});
    ASSERT_TRUE(board.channel()->StartPlay(-1, false));
    EXPECT_FALSE(board.channel()->PlayComplete().IsSet()) << "the first pass's end is not this one's";
    EXPECT_EQ(board.channel()->GetPlayedFrames(), 0);
    board.channel()->SetFieldLimit(1);
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    EXPECT_EQ(board.channel()->GetPlayedFrames(), 1);
    EXPECT_EQ(board.source->GetReadyFrame(false), nullptr) << "the second pass took its frame";
    EXPECT_FALSE(board.channel()->IsFieldPlaybackRunning()) << "and ended with a break";
}

TEST(SdBoardFields, ABoardThatNeverStartsIsReportedAfterTenTries)
{
    LogCapture log;
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    SimSdBoards::Set("busy_reads", 1000);
    ASSERT_TRUE(board.channel()->SendCommand("\\VM\\\\"));
    SimSdBoards::ClearRecord();
    EXPECT_FALSE(board.buffer.StartBoardPlayback());
    EXPECT_EQ(board.buffer.GetErrorMessage(), QStringLiteral("FB%1 DID NOT START!").arg(board.buffer.GetNumber()));
    EXPECT_EQ(log.Count("BLIXCmd", "StartPlay failed"), 10u);
}

TEST(SdBoardFields, AStartThatWaitsForTheCueGivesUpAfterThePreloadAndASecond)
{
    LogCapture log;
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    // No frame comes, so the writer never reports the cue: the start waits
    // 12 frames of 40 ms and a second, then sends BA all the same.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(board.channel()->StartPlay(-1, true));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(1400));
    EXPECT_LT(waited, std::chrono::milliseconds(5000));
    EXPECT_EQ(SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(0, "),
              std::vector<std::string>{FieldsWritten("\\BA\\2\\-1\\\\")});
    board.channel()->StopFieldWriter();
    ASSERT_TRUE(board.channel()->PlayComplete().Wait(kFieldsPassWaitMs));
    EXPECT_EQ(log.Count("BLIXCmd", "cue not reported within 1480 ms"), 1u);
}

// Two outputs: the SD board under test and another one, which may play.
class FieldStillOutputs : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return static_cast<int32_t>(outputs.size()); }
    orvia::ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? outputs[static_cast<size_t>(number)] : nullptr;
    }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}
    std::vector<orvia::CFrameBuffer*> outputs;
};

TEST(SdBoardFields, AStillWhileAnotherOutputPlaysIsOneFrameOfTwoFieldsOutOfFieldMemory)
{
    SimSdBoards sim(1);
    FieldStillOutputs manager;
    CFrameBufferKor board(&manager, 1, QStringList{"orvia"});
    orvia::CFrameBuffer other(&manager);
    manager.outputs = {&board, &other};
    ASSERT_TRUE(board.Open(1, 0, 0));
    const std::vector<uint32_t> still(static_cast<size_t>(board.GetWidth()) * board.GetHeight(), 0xFF102030u);
    struct Case
    {
        bool otherPlays;
        std::vector<std::string> written;
        std::vector<int> shown;
        size_t blits;
    };
    const Case cases[] = {
        {true, {FieldsWritten("\\BA\\2\\2\\\\")}, {0}, 0},
        {false, {FieldsWritten("\\PB\\N\\\\"), FieldsWritten("\\PB\\\\"),
          FieldsWritten("\\ME\\DS\\-1\\1\\\\")},
         {},
         1},
    };
    for (const Case& c : cases) {
        other.SetRunning(c.otherPlays);
        SimSdBoards::ClearRecord();
        EXPECT_TRUE(board.ShowPicture(reinterpret_cast<const uint8_t*>(still.data()))) << c.otherPlays;
        EXPECT_EQ(SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(0, "), c.written) << c.otherPlays;
        EXPECT_EQ(FieldBoard::Shown(), c.shown) << c.otherPlays;
        EXPECT_EQ(SimSdBoards::LinesStartingWith("DBltPixels(0, ").size(), c.blits) << c.otherPlays;
        EXPECT_FALSE(board.Interface()->IsFieldPlaybackRunning()) << c.otherPlays;
    }
    other.SetRunning(false);
    board.Close();
    other.StopPlayThreads();
}

TEST(SdBoardFields, ReleasingFieldMemoryJoinsARunningWriterFirst)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    board.Queue({0, 1, 2});
    ASSERT_TRUE(board.channel()->StartPlay(-1, false));
    ASSERT_TRUE(board.channel()->CueComplete().Wait(kFieldsPassWaitMs));
    // The writer is waiting for frames that never come when the memory goes.
    board.channel()->ReleaseFieldMemory();
    EXPECT_TRUE(board.channel()->PlayComplete().IsSet()) << "the pass ended before the buffers were freed";
    const std::vector<std::string> lines = SimSdBoards::Lines();
    const auto freed = std::find(lines.begin(), lines.end(), "DVideoFieldFree(2)");
    EXPECT_NE(freed, lines.end());
    EXPECT_EQ(std::find(freed, lines.end(), "DUnLockFieldMemory(2, 1)"), lines.end())
        << "nothing unlocks after the free";
}

} // namespace

namespace {

// The main window's board frame notices: (frame buffer, previous frame).
class BoardFrameNotices : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t number, uint32_t message, int32_t argument, orvia::CPlayItem*,
                               const QString&) override
    {
        if (message == orvia::msg::UWM_BOARD_FRAME_CHANGED)
            notices.emplace_back(number, argument);
        return 0;
    }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t, bool, orvia::CFrameBuffer&) override {}
    std::vector<std::pair<int32_t, int32_t>> notices;
};

class FieldsCutEffect : public orvia::IOutputCutEffect
{
public:
    int32_t GetLength() const override { return 10; }
    void Render(int32_t, int32_t, bool) override {}
};

TEST(SdBoardFields, ACutEffectPlayedOutOfFieldMemoryTellsTheMainWindowTheFrameItStartedFrom)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    BoardFrameNotices window;
    orvia::ScopedService<orvia::IOutputMainWindow> installed(&window);
    FieldsCutEffect effect;
    board.buffer.SetCurrentFrame(7);
    board.buffer.SetCurrentEffectIn(&effect);
    ASSERT_TRUE(board.buffer.StartOutput(-1));
    board.buffer.FinishOutput(0, 0);
    board.buffer.SetCurrentEffectIn(nullptr);
    const std::vector<std::pair<int32_t, int32_t>> once{{board.buffer.GetNumber(), 7}};
    EXPECT_EQ(window.notices, once);

    // A play without a cut effect, and a cancelled one, tell nothing more.
    ASSERT_TRUE(board.buffer.StartOutput(-1));
    board.buffer.FinishOutput(0, 0);
    board.buffer.SetCurrentEffectOut(&effect);
    ASSERT_TRUE(board.buffer.StartOutput(-1));
    board.buffer.FinishOutput(0, orvia::CFrameBuffer::kFinishCancelled);
    board.buffer.SetCurrentEffectOut(nullptr);
    EXPECT_EQ(window.notices, once);
}

// A take's cut transition on the board goes out of field memory: its
// frames 0 to n as n + 1 frames of two fields, the first in the field
// buffers before the board is told; the main window then hears of the
// board's new frame.
TEST(SdBoardFields, ACutTransitionPlaysItsFramesOutOfFieldMemory)
{
    FieldBoard board;
    ASSERT_TRUE(board.opened);
    BoardFrameNotices window;
    orvia::ScopedService<orvia::IOutputMainWindow> installed(&window);
    FieldsCutEffect effect;
    board.buffer.SetCurrentFrame(4);
    const orvia::CFrameBuffer::CutEffectSet pair{nullptr, &effect};
    EXPECT_TRUE(board.buffer.RenderCutEffect(&pair));
    EXPECT_EQ(SimSdBoards::LinesStartingWith("DWriteMemPCBLIXRT(0, "),
              std::vector<std::string>{FieldsWritten("\\BA\\2\\22\\\\")});
    EXPECT_EQ(FieldBoard::Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(board.buffer.IsHardwareBusy());
    // The animation source tells each new frame; the play's end tells the
    // frame the output stood at before it.
    ASSERT_FALSE(window.notices.empty());
    EXPECT_EQ(window.notices.back(), std::make_pair(board.buffer.GetNumber(), 4));
    board.buffer.SetCurrentEffectIn(nullptr);
}

} // namespace
