// The effects-board pipeline on a simulated board: which rings and threads
// a start makes, the graphics channel, frames carried field by field to the
// board's framestores and shown in order, stream errors for a field without
// a frame and for late fields, the board's video set-up, and waits that
// end when the pipeline is stopped.

#include "output/effectsboard/EffectsBoardClock.h"
#include "output/effectsboard/LtvDdrLibrary.h"
#include "output/effectsboard/pipeline/LeitchRenderer.h"
#include "output/effectsboard/rings/LtvPixelBuffer.h"
#include "output/ports/OutputPluginEvents.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::CLeitchRenderer;
using orvia::CLtvDdrLibrary;

using LtvSimSet = void (*)(const char*, long long);
using LtvSimShownCount = int32_t (*)(int32_t);
using LtvSimShownFrame = int32_t (*)(int32_t, int32_t);

void* PipelineSimEntry(const char* name)
{
    void* handle = dlopen((orvia::test::buildDir() + "/bin/effectsboard/LtvDdr.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    return handle ? dlsym(handle, name) : nullptr;
}

class CountingBoardClock : public orvia::IEffectsBoardClock
{
public:
    void Sleep(int32_t milliseconds) override
    {
        std::lock_guard lock(m_lock);
        sleeps.push_back(milliseconds);
    }
    std::vector<int32_t> Sleeps()
    {
        std::lock_guard lock(m_lock);
        return sleeps;
    }
    // Each reading runs the clock on by `stride` ms besides the real time.
    int64_t Milliseconds() override { return IEffectsBoardClock::Milliseconds() + (skipped += stride.load()); }
    std::atomic<int64_t> stride{0};
    std::atomic<int64_t> skipped{0};

private:
    std::mutex m_lock;
    std::vector<int32_t> sleeps;
};

class FakeRendererOwner : public orvia::ILeitchRendererOwner
{
public:
    int32_t OwnerNumber() const override { return 7; }
    bool OwnerOption(int32_t) const override { return false; }
    int32_t OwnerLineOffset() const override { return 0; }
    void OwnerSetAbort(bool on) override { aborted = on; }
    void OwnerFrameNotified(int32_t frame) override { last.store(frame); }
    void OwnerErrorMessage(const std::string& text) override
    {
        std::lock_guard guard(lock);
        messages.push_back(text);
    }
    std::vector<std::string> Messages()
    {
        std::lock_guard guard(lock);
        return messages;
    }
    std::mutex lock;
    std::vector<std::string> messages;
    bool aborted = false;
    std::atomic<int32_t> last{-1};
};

// A report of the pipeline: a frame put on air or a stream error, with its frame.
struct PipelineReport
{
    int32_t frame;
    bool error;
    bool operator==(const PipelineReport&) const = default;
};

// Frames and stream errors the pipeline reported, apart and in the order
// they came; a waiter is woken by each report.
struct PipelineReports
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int32_t> onAir;
    std::vector<int32_t> errors;
    std::vector<PipelineReport> inOrder;
    // Waits until `done` holds for the reports in order (a bound only for a
    // pipeline that never reports it).
    template <typename Done>
    bool WaitFor(Done done)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(20), [&] { return done(inOrder); });
    }
    std::vector<PipelineReport> InOrder()
    {
        std::lock_guard guard(lock);
        return inOrder;
    }
    std::vector<int32_t> OnAir()
    {
        std::lock_guard guard(lock);
        return onAir;
    }
    std::vector<int32_t> Errors()
    {
        std::lock_guard guard(lock);
        return errors;
    }
};

class EffectsBoardPipelineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        orvia::LtvDdrSettings settings;
        settings.programFolder = orvia::test::buildDir() + "/bin";
        settings.simulatedBoards = 2;
        settings.simulatedVexo2 = 1; // board 0 the second model, board 1 the first
        ASSERT_EQ(CLtvDdrLibrary::Process().LoadLtvDdrLibrary(settings), orvia::S_OK);
        set = reinterpret_cast<LtvSimSet>(PipelineSimEntry("ltvSimSet"));
        ASSERT_NE(set, nullptr);
        set("boards", 2);
        set("vexo2_boards", 1);
        set("field_us", 4000);
        clock = std::make_shared<CountingBoardClock>();
    }
    void TearDown() override
    {
        renderer.reset();
        CLtvDdrLibrary::Process().UnloadLeitchLibraries();
    }

    CLeitchRenderer& Open(int32_t board, int32_t code, bool withOwner = true, bool withJit = false)
    {
        renderer = std::make_unique<CLeitchRenderer>(CLtvDdrLibrary::Process().Entries(), clock);
        if (withOwner)
            renderer->SetOwner(&owner);
        if (withJit)
            renderer->UseJitLibrary(CLtvDdrLibrary::Process().JitEntries());
        EXPECT_EQ(renderer->OpenDevice(board, 2), orvia::S_OK);
        EXPECT_EQ(CLtvDdrLibrary::Process().Entries().VideoSetStandard(renderer->Handle(), code), orvia::S_OK);
        renderer->SetCallback([this](int32_t frame, int32_t code) {
            {
                std::lock_guard guard(reports.lock);
                (code == CLeitchRenderer::kFrameOnAir ? reports.onAir : reports.errors).push_back(frame);
                reports.inOrder.push_back({frame, code != CLeitchRenderer::kFrameOnAir});
            }
            reports.changed.notify_all();
            return orvia::S_OK;
        });
        return *renderer;
    }

    // Renders `frames` frames of solid bytes into the animate ring; the
    // display starts after the first `preroll`.
    void Play(CLeitchRenderer& pipeline, int32_t frames, int32_t preroll)
    {
        for (int32_t frame = 0; frame < frames; ++frame) {
            orvia::CLtvPixelBuffer* buffer = pipeline.GetEmptyAnimateBuffer(CLeitchRenderer::kWaitForever);
            ASSERT_NE(buffer, nullptr) << frame;
            std::memset(buffer->GetMemory(), frame & 0xFF, buffer->GetSize());
            buffer->SetFrameTag(frame);
            ASSERT_EQ(pipeline.PutAnimationFrame(buffer, false), orvia::S_OK);
            if (frame + 1 == preroll)
                pipeline.StartDisplay();
        }
        if (frames < preroll)
            pipeline.StartDisplay();
        EXPECT_EQ(pipeline.SendFinalFrame(), orvia::S_OK);
    }

    LtvSimSet set = nullptr;
    std::shared_ptr<CountingBoardClock> clock;
    FakeRendererOwner owner;
    PipelineReports reports;
    std::unique_ptr<CLeitchRenderer> renderer;
    orvia::test::LogCapture log;
};

TEST_F(EffectsBoardPipelineTest, StartWithoutAnimationOrTransferFlagMakesNothing)
{
    CLeitchRenderer& pipeline = Open(1, 525);
    EXPECT_EQ(pipeline.StartPipeline(0x02, 8, 0), orvia::E_INVALIDARG);
    EXPECT_FALSE(pipeline.HasAnimateRing());
    EXPECT_EQ(pipeline.SharedCopySlots(), 0);
    EXPECT_EQ(pipeline.DisplaySlots(), 0);
}

TEST_F(EffectsBoardPipelineTest, RingsFollowTheStandardAndTheModel)
{
    CLeitchRenderer& first = Open(1, 525);
    ASSERT_EQ(first.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    EXPECT_FALSE(first.HasTranscodeRing()) << "SD never transcodes";
    EXPECT_EQ(first.DisplaySlots(), 6);
    EXPECT_EQ(first.SharedCopySlots(), 6);
    ASSERT_EQ(CLtvDdrLibrary::Process().Entries().VideoSetStandard(first.Handle(), 159), orvia::S_OK);
    first.StopPipeline();
    ASSERT_EQ(first.WaitPipelineIdle(2000), orvia::S_OK);
    ASSERT_EQ(first.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    EXPECT_TRUE(first.HasTranscodeRing()) << "HD on the first model";
    EXPECT_EQ(first.DisplaySlots(), 8);
    EXPECT_EQ(first.SharedCopySlots(), 5);

    CLeitchRenderer& second = Open(0, 159);
    EXPECT_TRUE(second.IsVexo2());
    ASSERT_EQ(second.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    EXPECT_FALSE(second.HasTranscodeRing());
    EXPECT_EQ(second.DisplaySlots(), 6);
}

TEST_F(EffectsBoardPipelineTest, SameGraphicsChannelKeepsTheRingsAnotherDeletesThem)
{
    CLeitchRenderer& pipeline = Open(1, 525);
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    pipeline.StopPipeline();
    ASSERT_EQ(pipeline.WaitPipelineIdle(2000), orvia::S_OK);
    EXPECT_EQ(pipeline.SetGraphicsChannel(1), orvia::S_FALSE);
    EXPECT_TRUE(pipeline.HasAnimateRing());
    EXPECT_EQ(pipeline.SetGraphicsChannel(3), orvia::E_INVALIDARG);
    EXPECT_EQ(pipeline.SetGraphicsChannel(2), orvia::S_OK);
    EXPECT_EQ(pipeline.GraphicsChannel(), 1);
    EXPECT_FALSE(pipeline.HasAnimateRing());
    EXPECT_EQ(pipeline.SetGraphicsChannel(-1), orvia::S_OK) << "relative, wrapping";
    EXPECT_EQ(pipeline.GraphicsChannel(), 0);
}

struct PipelinePlayCase
{
    const char* label;
    int32_t board;
    int32_t code;
};

class EffectsBoardPipelinePlay : public EffectsBoardPipelineTest, public testing::WithParamInterface<PipelinePlayCase>
{
};

TEST_P(EffectsBoardPipelinePlay, FramesReachTheBoardInOrderAndThePipelineGoesIdle)
{
    CLeitchRenderer& pipeline = Open(GetParam().board, GetParam().code);
    auto shownCount = reinterpret_cast<LtvSimShownCount>(PipelineSimEntry("ltvSimShownCount"));
    auto shownFrame = reinterpret_cast<LtvSimShownFrame>(PipelineSimEntry("ltvSimShownFrame"));
    reinterpret_cast<void (*)(int32_t)>(PipelineSimEntry("ltvSimClearShown"))(GetParam().board);
    constexpr int32_t kFrames = 20;
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    Play(pipeline, kFrames, 8);
    ASSERT_EQ(pipeline.WaitPipelineIdle(5000), orvia::S_OK);
    EXPECT_EQ(pipeline.PipelineState(), 0u);
    std::vector<int32_t> expected(kFrames);
    for (int32_t i = 0; i < kFrames; ++i)
        expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(reports.OnAir(), expected);
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < shownCount(GetParam().board); ++i)
        shown.push_back(shownFrame(GetParam().board, i));
    EXPECT_EQ(shown, expected);
    // The owner keeps the last frame reported, on air or in error: a late
    // field on a loaded machine may report the frame before the last as an error.
    const std::vector<PipelineReport> inOrder = reports.InOrder();
    ASSERT_FALSE(inOrder.empty());
    EXPECT_EQ(owner.last.load(), inOrder.back().frame);
    EXPECT_GE(owner.last.load(), kFrames - 2);
    EXPECT_GT(log.Count("Pipeline", "FB7 Transfer: Frame 19"), 0u);

    // The threads park between plays and run the next one.
    reports.onAir.clear();
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    Play(pipeline, 3, 8);
    ASSERT_EQ(pipeline.WaitPipelineIdle(5000), orvia::S_OK);
    EXPECT_EQ(reports.OnAir(), (std::vector<int32_t>{0, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Boards, EffectsBoardPipelinePlay,
                         testing::Values(PipelinePlayCase{"sd_first_model", 1, 525},
                                         PipelinePlayCase{"hd_first_model_transcoded", 1, 159},
                                         PipelinePlayCase{"hd_second_model", 0, 350}),
                         [](const testing::TestParamInfo<PipelinePlayCase>& info) {
                             return std::string(info.param.label);
                         });

// The frame events the pipeline fires for the plug-ins.
class SharedFrameEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t frameBuffer, int32_t frame, int32_t kind, int32_t) override
    {
        std::lock_guard guard(lock);
        events.push_back({frameBuffer, frame, kind});
        return 0;
    }
    void FireStatus(int32_t, const QString&) override {}
    std::vector<std::array<int32_t, 3>> Events()
    {
        std::lock_guard guard(lock);
        return events;
    }
    std::mutex lock;
    std::vector<std::array<int32_t, 3>> events;
};

TEST_F(EffectsBoardPipelineTest, EachSharedCopyTellsThePluginsItsSlot)
{
    SharedFrameEvents events;
    orvia::InstallService<orvia::IOutputPluginEvents>(&events);
    CLeitchRenderer& pipeline = Open(1, 525);
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    Play(pipeline, 3, 8);
    ASSERT_EQ(pipeline.WaitPipelineIdle(5000), orvia::S_OK);
    orvia::InstallService<orvia::IOutputPluginEvents>(nullptr);
    const std::vector<std::array<int32_t, 3>> fired = events.Events();
    ASSERT_EQ(fired.size(), 3u);
    for (int32_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(fired[static_cast<size_t>(frame)][0], 7) << "the owner's number";
        EXPECT_EQ(fired[static_cast<size_t>(frame)][1], frame);
        EXPECT_GE(fired[static_cast<size_t>(frame)][2], 100);
        EXPECT_LT(fired[static_cast<size_t>(frame)][2], 100 + pipeline.SharedCopySlots());
    }
}

TEST_F(EffectsBoardPipelineTest, AStageWaitingLongerThanAFrameLogsAPotentialStreamError)
{
    CLeitchRenderer& pipeline = Open(1, 525);
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    for (int32_t frame = 0; frame < 4; ++frame) {
        // The render side stalls for more than a frame (33 ms at 29.97) before frame 2.
        if (frame == 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
        orvia::CLtvPixelBuffer* buffer = pipeline.GetEmptyAnimateBuffer(CLeitchRenderer::kWaitForever);
        ASSERT_NE(buffer, nullptr);
        buffer->SetFrameTag(frame);
        ASSERT_EQ(pipeline.PutAnimationFrame(buffer, false), orvia::S_OK);
    }
    pipeline.StartDisplay();
    EXPECT_EQ(pipeline.SendFinalFrame(), orvia::S_OK);
    ASSERT_EQ(pipeline.WaitPipelineIdle(5000), orvia::S_OK);
    EXPECT_EQ(log.Count("Timing", "FB7 SharedCopy: Potential stream error @ frame 2. Last input"), 1u);
}

TEST_F(EffectsBoardPipelineTest, FieldWithoutAFrameKeepsThePreviousOneAndReportsAStreamError)
{
    CLeitchRenderer& pipeline = Open(1, 525);
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    orvia::CLtvPixelBuffer* buffer = pipeline.GetEmptyAnimateBuffer(CLeitchRenderer::kWaitForever);
    ASSERT_NE(buffer, nullptr);
    buffer->SetFrameTag(0);
    ASSERT_EQ(pipeline.PutAnimationFrame(buffer, false), orvia::S_OK);
    // The transfer stage runs three frames behind: the end marker lets the frame through, late.
    pipeline.StartDisplay();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(reports.OnAir().empty());
    EXPECT_TRUE(reports.Errors().empty()) << "nothing on air yet, nothing to report";
    EXPECT_EQ(pipeline.SendFinalFrame(), orvia::S_OK);
    ASSERT_EQ(pipeline.WaitPipelineIdle(5000), orvia::S_OK);
    EXPECT_EQ(reports.OnAir(), (std::vector<int32_t>{0}));

    // A frame on air, then fields with nothing new: the frame stays and each field is an error.
    // Frames 0 and 1 get through; 2 and 3 wait behind the transfer stage for a frame that never comes.
    {
        std::lock_guard guard(reports.lock);
        reports.onAir.clear();
        reports.inOrder.clear();
    }
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    for (int32_t frame = 0; frame < 4; ++frame) {
        buffer = pipeline.GetEmptyAnimateBuffer(CLeitchRenderer::kWaitForever);
        buffer->SetFrameTag(frame);
        pipeline.PutAnimationFrame(buffer, false);
    }
    pipeline.StartDisplay();
    constexpr int32_t kLastThrough = 1;
    const auto errorAfterTheLastFrame = [](const std::vector<PipelineReport>& order) {
        const auto shown = std::find(order.begin(), order.end(), PipelineReport{kLastThrough, false});
        return shown != order.end() && std::find(shown, order.end(), PipelineReport{kLastThrough, true}) != order.end();
    };
    ASSERT_TRUE(reports.WaitFor(errorAfterTheLastFrame)) << "a field after the last frame is an error";
    EXPECT_EQ(reports.OnAir(), (std::vector<int32_t>{0, kLastThrough})) << "the last frames wait behind the transfer stage";
    // A loaded machine may hand frame 1 on a field late: that field is an
    // error of frame 0, which it still shows. Each error names the frame on
    // air, or the one before it when the field clock ran ahead (the display
    // stage checks the clock before it takes the frame it just showed as
    // its current one).
    int32_t onAir = -1;
    int32_t before = -1;
    for (const PipelineReport& report : reports.InOrder()) {
        if (!report.error) {
            before = onAir;
            onAir = report.frame;
        } else {
            EXPECT_TRUE(report.frame == onAir || report.frame == before)
                << "the frame on air stays: error of " << report.frame << " with " << onAir << " on air";
        }
    }
    EXPECT_EQ(pipeline.SendFinalFrame(), orvia::S_OK);
    ASSERT_EQ(pipeline.WaitPipelineIdle(5000), orvia::S_OK);
    EXPECT_GT(log.Count("Main", "FB7: Stream error @ frame " + std::to_string(kLastThrough) +
                                    ". No frame available for display"),
              0u);
}

TEST_F(EffectsBoardPipelineTest, VbiThreeFieldsAheadIsAStreamErrorTwoIsNot)
{
    set("field_us", 40000);
    for (const auto& [late, errors] : {std::pair<int, bool>{1, false}, std::pair<int, bool>{2, true}}) {
        CLeitchRenderer& pipeline = Open(1, 625);
        reports.errors.clear();
        ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
        // Enough frames that every field of the test has one.
        std::thread player([&] { Play(pipeline, 12, 4); });
        for (int32_t tries = 0; tries < 500 && reports.OnAir().size() < 2; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        set("late_fields", late); // the next count is 1 + late fields on
        for (int32_t tries = 0; tries < 50 && reports.OnAir().size() < 4; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pipeline.StopPipeline();
        player.join();
        pipeline.WaitPipelineIdle(5000);
        bool vbiError = log.Count("Main", "VBI advanced past next frame") > 0;
        EXPECT_EQ(vbiError, errors) << "late by " << late;
        reports.onAir.clear();
    }
}

TEST_F(EffectsBoardPipelineTest, StandardChangeResetsTheBoardAndRoutesItsBuses)
{
    CLeitchRenderer& pipeline = Open(1, 525);
    ASSERT_EQ(pipeline.SetVideoStandard(159), orvia::S_OK);
    EXPECT_EQ(clock->Sleeps(), (std::vector<int32_t>{1000, 100})) << "settling, then the keyer";
    for (const char* step : {"ResetVideo: Setting FB7 Mix Layer 1 to Video Clip",
                             "ResetVideo: Setting FB7 Mix Layer 2 to Graphics 1",
                             "ResetVideo: Disabling FB7 Mix Layer 3", "ResetVideo: Routing FB7 program bus",
                             "ResetVideo: Routing FB7 preview bus", "ResetVideo: Routing FB7 HD/SDI Output 1",
                             "ResetVideo: Routing FB7 HD/SDI Output 2", "ResetVideo: Routing FB7 Downconverter"})
        EXPECT_EQ(log.Count("Vexo", step), 1u) << step;
    int32_t code = 0;
    ASSERT_EQ(pipeline.GetVideoStandard(&code), orvia::S_OK);
    EXPECT_EQ(code, 159);
    set("refuse_standard", 1);
    EXPECT_TRUE(orvia::Failed(pipeline.SetVideoStandard(525)));
    EXPECT_EQ(clock->Sleeps().size(), 2u) << "a refused standard does not wait";
}

TEST_F(EffectsBoardPipelineTest, InputRoutingIsRestoredOnlyWhenSaved)
{
    CLeitchRenderer& pipeline = Open(1, 525);
    EXPECT_EQ(pipeline.SetInputRouting(false), orvia::E_FAIL);
    EXPECT_EQ(pipeline.SetInputRouting(true), orvia::S_OK);
    LtvMux program{};
    program.size = sizeof program;
    ASSERT_EQ(CLtvDdrLibrary::Process().Entries().MixGetSimpleMux(pipeline.Handle(), 8, &program), orvia::S_OK);
    EXPECT_EQ(program.source, 3);
    EXPECT_EQ(pipeline.SetInputRouting(false), orvia::S_OK);
    ASSERT_EQ(CLtvDdrLibrary::Process().Entries().MixGetSimpleMux(pipeline.Handle(), 8, &program), orvia::S_OK);
    EXPECT_EQ(program.source, 0);
    EXPECT_EQ(clock->Sleeps().back(), 50);
}

TEST_F(EffectsBoardPipelineTest, WaitsForAnimateBuffersEndOnStopAndOnAbort)
{
    CLeitchRenderer& pipeline = Open(1, 525);
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 2, 0), orvia::S_OK);
    // The display never starts: the animate ring fills up behind the stages.
    std::vector<orvia::CLtvPixelBuffer*> taken;
    for (orvia::CLtvPixelBuffer* buffer = pipeline.GetEmptyAnimateBuffer(0); buffer;
         buffer = pipeline.GetEmptyAnimateBuffer(50))
        taken.push_back(buffer);
    ASSERT_FALSE(taken.empty());
    for (bool abort : {false, true}) {
        std::thread stopper([&pipeline, abort] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (abort)
                pipeline.SetAbortEvent(true);
            else
                pipeline.StopPipeline();
        });
        EXPECT_EQ(pipeline.GetEmptyAnimateBuffer(CLeitchRenderer::kWaitForever), nullptr);
        // The stages wind down meanwhile: the wait answers at once, idle
        // (S_OK) or still running (E_ABORT), as the state stood when it looked.
        const uint32_t before = pipeline.PipelineState();
        const orvia::HRESULT waited = pipeline.WaitPipelineIdleOrStop();
        const uint32_t after = pipeline.PipelineState();
        EXPECT_TRUE(waited == orvia::S_OK || waited == orvia::E_ABORT) << waited;
        if (before == 0) {
            EXPECT_EQ(waited, orvia::S_OK) << "idle before the wait";
        }
        if (after != 0) {
            EXPECT_EQ(waited, orvia::E_ABORT) << "still running after the wait";
        }
        stopper.join();
    }
    pipeline.SetAbortEvent(false);
    EXPECT_EQ(pipeline.SendFinalFrame(), orvia::S_FALSE) << "a stopping pipeline is flushed";
    EXPECT_EQ(pipeline.WaitPipelineIdle(5000), orvia::S_OK);
}

TEST_F(EffectsBoardPipelineTest, WriteFrameNowShowsTheNextFramestore)
{
    CLeitchRenderer& pipeline = Open(1, 525);
    auto shownCount = reinterpret_cast<LtvSimShownCount>(PipelineSimEntry("ltvSimShownCount"));
    auto shownFrame = reinterpret_cast<LtvSimShownFrame>(PipelineSimEntry("ltvSimShownFrame"));
    reinterpret_cast<void (*)(int32_t)>(PipelineSimEntry("ltvSimClearShown"))(1);
    std::vector<uint8_t> pixels(720u * 486u * 4u, 0x40);
    ASSERT_EQ(pipeline.WriteFrameNow(pixels.data(), pixels.size(), 41), orvia::S_OK);
    ASSERT_EQ(pipeline.WriteFrameNow(pixels.data(), pixels.size(), 42), orvia::S_OK);
    ASSERT_EQ(shownCount(1), 2);
    EXPECT_EQ(shownFrame(1, 0), 41);
    EXPECT_EQ(shownFrame(1, 1), 42);
    EXPECT_EQ(pipeline.WriteFrameNow(nullptr, 0, 43), orvia::E_POINTER);
}

TEST_F(EffectsBoardPipelineTest, WithoutAnOwnerNoThreadsAreMade)
{
    CLeitchRenderer& pipeline = Open(1, 525, false);
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    EXPECT_EQ(pipeline.PipelineState(), 0u);
    EXPECT_EQ(pipeline.SharedCopySlots(), 6);
    EXPECT_EQ(pipeline.NotifyFrame(-1, 1), orvia::E_INVALIDARG);
}


// The simulated JIT graphics library beside the simulated driver, its
// callbacks routed to the fixture's renderer.
class EffectsBoardJitPipeline : public EffectsBoardPipelineTest
{
protected:
    using JitSet = void (*)(const char*, long long);

    void SetUp() override
    {
        EffectsBoardPipelineTest::SetUp();
        orvia::LtvDdrSettings settings;
        settings.programFolder = orvia::test::buildDir() + "/bin";
        settings.simulatedBoards = 2;
        settings.simulatedJit = true;
        CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
        ASSERT_EQ(library.LoadJitLibrary(settings), orvia::S_OK);
        ASSERT_TRUE(library.UsesJitLibrary());
        library.SetPostListener([this](int32_t board, int32_t frame) {
            return renderer && renderer->DeviceIndex() == board ? renderer->GraphicsPostCallback(frame)
                                                                 : orvia::E_INVALIDARG;
        });
        library.SetStreamErrorListener([this](int32_t board, int32_t type, int32_t index, int32_t frame) {
            return renderer && renderer->DeviceIndex() == board ? renderer->StreamErrorCallback(type, index, frame)
                                                                 : orvia::E_INVALIDARG;
        });
        jitSet = reinterpret_cast<JitSet>(JitEntry("ltvJitSimSet"));
        ASSERT_NE(jitSet, nullptr);
        reinterpret_cast<void (*)()>(JitEntry("ltvJitSimReset"))();
        jitSet("frame_us", 2000);
    }
    void TearDown() override
    {
        renderer.reset();
        CLtvDdrLibrary::Process().SetPostListener({});
        CLtvDdrLibrary::Process().SetStreamErrorListener({});
        EffectsBoardPipelineTest::TearDown();
    }
    static void* JitEntry(const char* name)
    {
        void* handle =
            dlopen((orvia::test::buildDir() + "/bin/effectsboard/LeitchJit.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        return handle ? dlsym(handle, name) : nullptr;
    }
    std::vector<int32_t> Posted()
    {
        auto count = reinterpret_cast<int32_t (*)()>(JitEntry("ltvJitSimPostedCount"));
        auto frame = reinterpret_cast<int32_t (*)(int32_t)>(JitEntry("ltvJitSimPostedFrame"));
        std::vector<int32_t> posted;
        for (int32_t i = 0; i < count(); ++i)
            posted.push_back(frame(i));
        return posted;
    }

    JitSet jitSet = nullptr;
};

TEST_F(EffectsBoardJitPipeline, TheLibraryReplacesTranscodeTransferAndDisplay)
{
    const orvia::LtvJitEntries jit = CLtvDdrLibrary::Process().JitEntries();
    EXPECT_TRUE(jit.putBuffer && jit.putBufferImmediate && jit.setPostCallback && jit.setNotifierCallback);
    CLeitchRenderer& pipeline = Open(1, 159, true, true);
    EXPECT_TRUE(pipeline.UsesJitLibrary());
    EXPECT_EQ(pipeline.GetPipelineDelay(), 4);
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    EXPECT_EQ(pipeline.SharedCopySlots(), 1);
    EXPECT_FALSE(pipeline.HasTranscodeRing()) << "HD on the first model, but the library transcodes";
    EXPECT_EQ(pipeline.AnimateStreams(), 2) << "the frame in two halves";
    EXPECT_EQ(pipeline.EventSlots(), 30);
    EXPECT_EQ(pipeline.PipelineState(),
              CLeitchRenderer::kSharedCopyRunning | CLeitchRenderer::kJitRunning | CLeitchRenderer::kNotifyRunning);
    pipeline.StopPipeline();
    ASSERT_EQ(pipeline.WaitPipelineIdle(2000), orvia::S_OK);
    pipeline.CloseDevice();
    EXPECT_EQ(log.Count("FB", "Created JIT thread"), 1u);
    EXPECT_EQ(log.Count("FB", "Created Notify thread"), 1u);
    for (const char* absent : {"Created Transcode thread", "Created Transfer thread", "Created Display thread"})
        EXPECT_EQ(log.Count("FB", absent), 0u) << absent;
    EXPECT_EQ(log.Count("Vexo", "NotifyProc: Abandoning wait for full event buffer"), 1u) << "stopped while waiting";
}

TEST_F(EffectsBoardJitPipeline, FramesGoOnAirInOrderAndLostFieldsAreReported)
{
    jitSet("stream_error_at", 4);
    jitSet("object_error_at", 6);
    CLeitchRenderer& pipeline = Open(1, 525, true, true);
    constexpr int32_t kFrames = 10;
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    Play(pipeline, kFrames, 4);
    ASSERT_EQ(pipeline.WaitPipelineIdle(5000), orvia::S_OK);
    std::vector<int32_t> expected(kFrames);
    for (int32_t i = 0; i < kFrames; ++i)
        expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(Posted(), expected);
    EXPECT_EQ(reports.OnAir(), expected) << "the Notify thread reports what the library put on air";
    EXPECT_EQ(reports.Errors(), (std::vector<int32_t>{4})) << "lost fields of the graphics stream";
    EXPECT_EQ(owner.Messages(), (std::vector<std::string>{"Vexo DVE 1: 0:06: STREAM ERROR"}));
    EXPECT_EQ(owner.last.load(), kFrames - 1);
    EXPECT_EQ(reinterpret_cast<int32_t (*)()>(JitEntry("ltvJitSimParts"))(), kFrames)
        << "the shared copy holds the whole frame: one part each";
    EXPECT_EQ(log.Count("Vexo", "NotifyProc: Final frame processed"), 1u);
    EXPECT_EQ(log.Count("Vexo", "Jit Thread: Final frame processed"), 1u);

    // Stills go to the library at once.
    std::vector<uint8_t> pixels(720u * 486u * 4u, 0x40);
    const int32_t before = reinterpret_cast<int32_t (*)()>(JitEntry("ltvJitSimImmediates"))();
    ASSERT_EQ(pipeline.WriteFrameNow(pixels.data(), pixels.size(), 42), orvia::S_OK);
    EXPECT_EQ(reinterpret_cast<int32_t (*)()>(JitEntry("ltvJitSimImmediates"))(), before + 1);
}

TEST_F(EffectsBoardJitPipeline, TheNotifyThreadLeavesAHungLibraryAfterFiveSeconds)
{
    jitSet("hang", 1);
    CLeitchRenderer& pipeline = Open(1, 525, true, true);
    ASSERT_EQ(pipeline.StartPipeline(CLeitchRenderer::kAnimation, 8, 0), orvia::S_OK);
    Play(pipeline, 3, 2);
    // The library never reports a frame: once the JIT thread is done, the
    // Notify thread counts 5000 ms (a clock that runs fast) and leaves.
    for (int32_t tries = 0; tries < 500 && (pipeline.PipelineState() & CLeitchRenderer::kJitRunning); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    clock->stride = 1000;
    ASSERT_EQ(pipeline.WaitPipelineIdle(3000), orvia::S_OK);
    EXPECT_TRUE(reports.OnAir().empty());
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(log.Count("Vexo", "NotifyProc: Abandoning wait for full event buffer. JIT appears to be hung"), 1u);
    EXPECT_GE(clock->skipped.load(), 5000);
}

} // namespace
