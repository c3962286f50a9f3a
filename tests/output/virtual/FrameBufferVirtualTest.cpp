// The virtual output played the way the play loop plays it, through the frame
// buffer's back-end slots on a CFrameBuffer pointer: PrepareOutputBuffers,
// StartOutput, the channel's RunFrame per frame, FinishOutput. Frames go through
// the capture ring, the copy thread, the shared frames and the display
// thread; the frame events, the frame limit, the shared frame count, a play
// that loses its shared frames, and another program reading the shared
// frames are checked. No test depends on how fast the machine is: waits are
// for events, with generous bounds.

#include "gl/DualGL.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/OutputChannel.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/EglDisplay.h"
#include "platform/ipc/Process.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/ports/OverlayLayer.h"

#include "platform/ipc/SharedMemory.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CFrameBufferVirtual;

struct FrameEvent
{
    int32_t frame;
    int32_t kind;
};

class RecordingEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t frame, int32_t kind, int32_t) override
    {
        std::lock_guard lock(m_lock);
        m_events.push_back({frame, kind});
        return 0;
    }
    void FireStatus(int32_t, const QString&) override {}
    std::vector<FrameEvent> Events() const
    {
        std::lock_guard lock(m_lock);
        return m_events;
    }
    void Clear()
    {
        std::lock_guard lock(m_lock);
        m_events.clear();
    }
    // The frames reported with `kind` (or, with kind 100, any copy kind).
    std::vector<int32_t> FramesOf(int32_t kind) const
    {
        std::vector<int32_t> frames;
        for (const FrameEvent& e : Events())
            if (e.kind == kind || (kind == 100 && e.kind >= 100))
                frames.push_back(e.frame);
        return frames;
    }

private:
    mutable std::mutex m_lock;
    std::vector<FrameEvent> m_events;
};

class VirtualOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        // A number of this process's own: tests of other programs run at once.
        m_number = static_cast<int32_t>(getpid() % 1000000);
        m_output = std::make_unique<CFrameBufferVirtual>(nullptr, 0); // 720 x 486
        m_output->SetNumber(m_number);
        SetSharedCount(4);
    }
    void TearDown() override { m_output.reset(); }

    static void SetSharedCount(uint32_t count)
    {
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"),
                                            count);
    }
    // Renders frames 0 to count - 1 the way the play loop does.
    static void RenderFrames(CFrameBuffer& buffer, int32_t count)
    {
        const std::vector<orvia::CPlayItem*> nothing;
        for (int32_t frame = 0; frame < count; ++frame)
            buffer.OutputChannel().RunFrame({frame, false, &nothing});
    }
    static void Play(CFrameBuffer& buffer, int32_t count)
    {
        ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
        ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
        RenderFrames(buffer, count);
        ASSERT_TRUE(buffer.FinishOutput(count, 5));
    }

    RecordingEvents m_events;
    orvia::ScopedService<orvia::IOutputPluginEvents> m_eventService{&m_events};
    std::unique_ptr<CFrameBufferVirtual> m_output;
    int32_t m_number = 0;
};

// On a software renderer a frame is read straight into its shared frame (the
// copy run copies nothing); through the pixel-pack buffers it goes by a
// capture slot and the copy run. Both ways the events come in the same order.
TEST_F(VirtualOutput, EachFrameIsRenderedThenCopiedIntoItsSharedFrameThenShown)
{
    for (const bool packBufferReads : {false, true}) {
        SCOPED_TRACE(packBufferReads ? "read through the pixel-pack buffers" : "read as the renderer prefers");
        m_output = std::make_unique<CFrameBufferVirtual>(nullptr, 0);
        m_output->SetNumber(m_number);
        m_output->SetPackBufferReads(packBufferReads);
        m_events.Clear();
        CFrameBuffer& buffer = *m_output;
        EXPECT_EQ(buffer.GetOutputKind(), 16);
        EXPECT_EQ(buffer.GetBoardType(), QStringLiteral("Virtual"));
        Play(buffer, 10);

        EXPECT_EQ(m_output->GetLastShownFrame(), 9);
        const std::vector<int32_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        EXPECT_EQ(m_events.FramesOf(4), expected);
        EXPECT_EQ(m_events.FramesOf(100), expected);
        EXPECT_EQ(m_events.FramesOf(1), expected);
        // Per frame: rendered (4), then copied into shared frame n (100 + n, the
        // frames taken in turn), then shown (1).
        std::map<int32_t, std::vector<int32_t>> kindsByFrame;
        for (const FrameEvent& e : m_events.Events())
            kindsByFrame[e.frame].push_back(e.kind);
        for (int32_t frame = 0; frame < 10; ++frame) {
            const std::vector<int32_t> kinds{4, 100 + frame % 4, 1};
            EXPECT_EQ(kindsByFrame[frame], kinds) << "frame " << frame;
        }
        const std::string renderer = orvia::ServiceOrDefault<orvia::EglDisplay>().GetGLInfo().renderer;
        const bool direct = !packBufferReads && renderer.find("llvmpipe") != std::string::npos;
        EXPECT_EQ(m_output->GetCopiedCount(), direct ? 0 : 10);
        EXPECT_EQ(buffer.GetErrorMessage(), QString());
    }
}

// A script frees the output's render contexts while it is idle; a play that
// runs keeps them, and the next play makes them again.
TEST_F(VirtualOutput, DeletingItsRenderContextsWaitsForAnIdleOutputAndTheNextPlayMakesThemAgain)
{
    CFrameBuffer& buffer = *m_output;
    EXPECT_EQ(buffer.DeletePBuffer(), 1) << "no context yet";
    Play(buffer, 2);
    ASSERT_NE(m_output->GetContexts().GetPrimary(), nullptr);

    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    buffer.SetPlaying(true); // as the play loop marks its play
    RenderFrames(buffer, 1);
    EXPECT_EQ(buffer.DeletePBuffer(), CFrameBuffer::kOutputBusy);
    EXPECT_NE(m_output->GetContexts().GetPrimary(), nullptr) << "a running play keeps its context";
    buffer.SetPlaying(false);
    ASSERT_TRUE(buffer.FinishOutput(1, 5));

    orvia::test::LogCapture log;
    EXPECT_EQ(buffer.DeletePBuffer(), 0);
    EXPECT_EQ(m_output->GetContexts().GetPrimary(), nullptr);
    EXPECT_EQ(log.Count("SplashScreen", "deleted for FB" + std::to_string(m_number)), 1u);
    EXPECT_EQ(buffer.DeletePBuffer(), 1) << "nothing left to delete";

    m_events.Clear();
    Play(buffer, 3);
    EXPECT_EQ(m_events.FramesOf(1), (std::vector<int32_t>{0, 1, 2})) << "the next play draws on a new context";
    EXPECT_EQ(m_output->GetLastShownFrame(), 2);
}

TEST_F(VirtualOutput, AFrameLimitEndsTheDisplayAfterTheFrameBeforeIt)
{
    CFrameBuffer& buffer = *m_output;
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    ASSERT_TRUE(buffer.StartOutput(5));
    // The renderer goes on past the limit; it learns that the play ended.
    const std::vector<orvia::CPlayItem*> nothing;
    int32_t ended = 0;
    for (int32_t frame = 0; frame < 10; ++frame) {
        if (buffer.OutputChannel().RunFrame({frame, false, &nothing}) & CFrameBuffer::kOutputFrameEnded)
            ++ended;
        if (frame == 6) {
            ASSERT_EQ(m_output->GetPlayCompleteEvent().Wait(60000), orvia::IpcStatus::Ok)
                << "the display run did not end";
        }
    }
    EXPECT_GT(ended, 0);
    EXPECT_EQ(m_output->GetLastShownFrame(), 4);
    EXPECT_EQ(m_events.FramesOf(1), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    buffer.FinishOutput(10, 5);
    EXPECT_EQ(m_events.FramesOf(1).size(), 5u) << "frames queued past the limit are discarded";

    // The next play starts anew.
    Play(buffer, 3);
    EXPECT_EQ(m_output->GetLastShownFrame(), 2);
}

TEST_F(VirtualOutput, TheSharedFrameCountComesFromThePreferenceWithinItsBounds)
{
    struct Case
    {
        uint32_t preference;
        int32_t frames;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {16, 16}, {100, 100}, {500, 100}};
    for (const Case& c : cases) {
        SetSharedCount(c.preference);
        ASSERT_TRUE(m_output->PrepareOutputBuffers(1)) << c.preference;
        ASSERT_NE(m_output->GetSharedMemory(), nullptr);
        EXPECT_EQ(m_output->GetSharedMemory()->GetFrameCount(), c.frames) << "SHARED BUFFER COUNT " << c.preference;
        m_output->FinishOutput(0, 5);
    }
}

TEST_F(VirtualOutput, APlayThatLosesItsSharedFramesIsAbortedWithACriticalError)
{
    CFrameBuffer& buffer = *m_output;
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    RenderFrames(buffer, 3);
    // Automation drops the shared memory while the frames are played.
    buffer.DeleteSharedMemory();
    const std::vector<orvia::CPlayItem*> nothing;
    EXPECT_EQ(buffer.OutputChannel().RunFrame({3, false, &nothing}) & CFrameBuffer::kOutputFrameEnded,
              CFrameBuffer::kOutputFrameEnded);
    EXPECT_EQ(buffer.GetErrorMessage(), QStringLiteral("PLAY ABORTED - CRITICAL ERROR"));
    EXPECT_TRUE(buffer.IsStopRequested());
    EXPECT_TRUE(buffer.FinishOutput(4, 5));
}

TEST_F(VirtualOutput, AStopBeforeTheFirstFrameEndsEveryWait)
{
    CFrameBuffer& buffer = *m_output;
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    buffer.SetStopRequested(true);
    EXPECT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    const std::vector<orvia::CPlayItem*> nothing;
    EXPECT_EQ(buffer.OutputChannel().RunFrame({0, false, &nothing}), CFrameBuffer::kOutputFrameEnded);
    EXPECT_TRUE(buffer.FinishOutput(0, 5));
    EXPECT_EQ(m_output->GetLastShownFrame(), -1);
}

TEST_F(VirtualOutput, DestructionWakesAndJoinsWorkersThatWaitForFrames)
{
    CFrameBuffer& buffer = *m_output;
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    RenderFrames(buffer, 2);
    // No FinishOutput: both workers are in their runs, waiting for frames.
    const auto started = std::chrono::steady_clock::now();
    m_output.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15))
        << "workers must be woken, not waited out";
}

TEST_F(VirtualOutput, AnotherProgramReadsEachSharedFrameOnceInOrder)
{
    SetSharedCount(16);
    CFrameBuffer& buffer = *m_output;
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    orvia::test::TempDir folder;
    const std::string ready = folder.file("ready");
    const std::string result = folder.file("frames");
    const std::string program = orvia::test::buildDir() + "/bin/orvia_shared_frame_reader";
    std::string error;
    const pid_t reader = orvia::SpawnProcess(
        program, {std::to_string(m_number), "12", "120", ready, result}, {}, &error);
    ASSERT_GT(reader, 0) << error;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::ifstream(ready) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::ifstream(ready)) << "the reader did not open the shared frames";

    ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    RenderFrames(buffer, 12);
    ASSERT_TRUE(buffer.FinishOutput(12, 5));
    int exitCode = -1;
    ASSERT_EQ(orvia::WaitProcess(reader, 120000, &exitCode), orvia::IpcStatus::Ok);
    std::ifstream lines(result);
    std::stringstream text;
    text << lines.rdbuf();
    EXPECT_EQ(text.str(), "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n");
    EXPECT_EQ(exitCode, 0);
}

// A resolution record (a board's video format) sizes the output at rest:
// its picture, its window bitmap and its shared frames, made again at once
// with the new size in their index, and the next play draws frames of that
// size; a record of a built-in standard's size and rate takes that standard
// (its rate), another its own. While a play runs the picture stays, and the
// record handed in again at rest resizes it.
TEST_F(VirtualOutput, AResolutionRecordResizesItsPictureAndSharedFramesAtRest)
{
    SetSharedCount(4);
    CFrameBuffer& buffer = *m_output;
    ASSERT_TRUE(m_output->PrepareSharedFrames());
    struct Case
    {
        CS record;
        double rate;
    };
    const Case cases[] = {
        {CS(1280, 720, 1, 1, 0, 0, 59.94f), 59.94f},
        {CS(1024, 576, 1, 1, 0, 0, 25.0f), 25.0},
        {CS(720, 486, 9, 10, 0, 0, 29.97f), 29.97f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.width);
        orvia::CSharedFrameReader before;
        ASSERT_TRUE(before.Open(m_number, m_output->GetSharedMemory()->GetSuffix())) << before.LastError().toStdString();
        EXPECT_TRUE(buffer.SetResolution(c.record));
        // The last case's play was over when it finished: the frames made
        // again for the new size end no play.
        EXPECT_FALSE(buffer.HasErrorMessage()) << buffer.GetErrorMessage().toStdString();
        EXPECT_EQ(buffer.GetWidth(), c.record.width);
        EXPECT_EQ(buffer.GetHeight(), c.record.height);
        EXPECT_EQ(buffer.GetPixelBuffer().size(), static_cast<size_t>(c.record.width) * c.record.height * 4);
        EXPECT_NEAR(buffer.GetFrameRate(), c.rate, 1e-3);
        orvia::CSharedFrameReader reader;
        ASSERT_TRUE(reader.Open(m_number, m_output->GetSharedMemory()->GetSuffix())) << reader.LastError().toStdString();
        EXPECT_EQ(reader.GetWidth(), c.record.width);
        EXPECT_EQ(reader.GetHeight(), c.record.height);
        EXPECT_EQ(reader.GetStride(), c.record.width * 4);
        // A reader of the frames before is told they were withdrawn.
        std::vector<uint8_t> old;
        int32_t oldFrame = -1;
        EXPECT_EQ(before.ReadNext(&old, &oldFrame), orvia::CSharedFrameReader::Result::Broken);
        Play(buffer, 2);
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        EXPECT_EQ(reader.ReadNext(&pixels, &frame), orvia::CSharedFrameReader::Result::Frame);
        EXPECT_EQ(pixels.size(), static_cast<size_t>(c.record.width) * c.record.height * 4);
    }

    // Playing: the record is kept, the picture is not resized under the play.
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    RenderFrames(buffer, 1);
    const CS wide(1920, 1080, 1, 1, 0, 0, 29.97f);
    buffer.SetRunning(true);
    EXPECT_TRUE(buffer.SetResolution(wide));
    EXPECT_EQ(buffer.GetWidth(), 720);
    buffer.SetRunning(false);
    ASSERT_TRUE(buffer.FinishOutput(1, 5));
    EXPECT_TRUE(buffer.SetResolution(wide));
    EXPECT_EQ(buffer.GetWidth(), 1920);
    EXPECT_EQ(m_output->GetSharedMemory()->GetWidth(), 1920);
    // A record without a raster (a placeholder of 1 x 1) leaves the picture.
    EXPECT_TRUE(buffer.SetResolution(CS(1, 1, 1, 1, 0, 0, 29.97f)));
    EXPECT_EQ(buffer.GetWidth(), 1920);
}

// Shared frames are made present when the block is made (the first frames of
// a play then copy into memory already there, not page by page on air), and
// a block that a writer which ended left (here a child process that ends
// without closing them) is reused keeping the frames it held: a reader may
// still be showing one of them.
TEST(VirtualOutputSharedFrames, AreResidentWhenMadeAndAReusedBlockKeepsItsFrames)
{
    constexpr int32_t kFrames = 3;
    constexpr int32_t kWidth = 256;
    constexpr int32_t kHeight = 64;
    constexpr int kResident = 0;
    constexpr int kNotResident = 1;
    constexpr int kNotMade = 2;
    const auto number = static_cast<int32_t>(getpid() % 1000000) + 7;
    const pid_t writer = fork();
    if (writer == 0) {
        orvia::CFrameBufferSharedMemory first;
        if (!first.Create(number, kFrames, 0x80E1, kWidth, kHeight, kWidth * 4))
            _exit(kNotMade);
        const size_t bytes = first.GetFrameSize() * kFrames;
        const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> resident((bytes + page - 1) / page);
        const bool present = mincore(first.GetBase(), bytes, resident.data()) == 0 &&
                             std::all_of(resident.begin(), resident.end(), [](unsigned char bit) { return (bit & 1) != 0; });
        uint8_t* frame = first.GetFrame(kFrames - 1);
        for (size_t i = 0; i < first.GetFrameSize(); ++i)
            frame[i] = static_cast<uint8_t>(i * 7 + 1);
        _exit(present ? kResident : kNotResident);   // ends without closing: the names stay
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kResident) << "pages of the new shared frames are not present";

    orvia::CFrameBufferSharedMemory reused;
    ASSERT_TRUE(reused.Create(number, kFrames, 0x80E1, kWidth, kHeight, kWidth * 4)) << reused.LastError().toStdString();
    const uint8_t* again = reused.GetFrame(kFrames - 1);
    size_t kept = 0;
    for (size_t i = 0; i < reused.GetFrameSize(); ++i)
        kept += again[i] == static_cast<uint8_t>(i * 7 + 1) ? 1 : 0;
    EXPECT_EQ(kept, reused.GetFrameSize()) << "making the frames present changed what the block held";
    reused.Close();
    EXPECT_TRUE(orvia::SharedMemory::Names("OrviaFB" + std::to_string(number) + "Frame").empty())
        << "the writer that took them over removes them when it closes";
}

// One writer at a time publishes under each of a frame buffer's five
// shared-frame names: a second (another Orvia of the same user and IPC
// namespace, or here a second block of the same process) takes the next
// suffix while the first holds its writer lock, and with all five held a
// sixth is refused with a log line and holds nothing; once a writer has
// closed, its suffix is served again.
TEST(VirtualOutputSharedFrames, ASecondWriterTakesTheNextFreeSuffixAndASixthIsRefused)
{
    const auto number = static_cast<int32_t>(getpid() % 1000000) + 11;
    const auto namesOf = [number] { return orvia::SharedMemory::Names("OrviaFB" + std::to_string(number) + "Frame").size(); };
    orvia::test::LogCapture log;
    std::vector<std::unique_ptr<orvia::CFrameBufferSharedMemory>> writers;
    for (int32_t suffix = 0; suffix < orvia::CFrameBufferSharedMemory::kSuffixCount; ++suffix) {
        writers.push_back(std::make_unique<orvia::CFrameBufferSharedMemory>());
        ASSERT_TRUE(writers.back()->Create(number, 2, 0x80E1, 64, 16, 256)) << writers.back()->LastError().toStdString();
        EXPECT_EQ(writers.back()->GetSuffix(), suffix);
        EXPECT_EQ(writers.back()->GetDataName(), QStringLiteral("OrviaFB%1FrameData%2").arg(number).arg(suffix));
    }
    // A reader finds the second writer's frames under its suffix.
    orvia::CSharedFrameReader reader;
    ASSERT_TRUE(reader.Open(number, 1)) << reader.LastError().toStdString();
    reader.Close();

    orvia::CFrameBufferSharedMemory sixth;
    EXPECT_FALSE(sixth.Create(number, 2, 0x80E1, 64, 16, 256));
    EXPECT_FALSE(sixth.IsValid());
    EXPECT_EQ(sixth.GetSuffix(), -1);
    EXPECT_TRUE(sixth.LastError().contains(QStringLiteral("none of FB%1's 5 shared-frame names is free").arg(number)))
        << sixth.LastError().toStdString();
    EXPECT_TRUE(sixth.LastError().contains(
        QStringLiteral("another Orvia of this user publishes FB%1's shared frames").arg(number)))
        << sixth.LastError().toStdString();
    EXPECT_FALSE(sixth.Create(number, 4, 0x80E1, 64, 16, 256)) << "nor with another size, which would replace them";
    EXPECT_EQ(log.Count("FB", "Cannot create shared memory: none of"), 2u);
    EXPECT_EQ(namesOf(), 10u) << "the refused writer left no names";
    for (const auto& writer : writers)
        EXPECT_TRUE(writer->IsValid());
    writers[2]->Close();
    ASSERT_TRUE(sixth.Create(number, 2, 0x80E1, 64, 16, 256)) << sixth.LastError().toStdString();
    EXPECT_EQ(sixth.GetSuffix(), 2) << "the first suffix free again";
}

// At start-up the shared frames that writers which ended left behind are
// removed (a killed Orvia left 127 MB); those of a writer that runs stay.
TEST(VirtualOutputSharedFrames, WhatAWriterThatEndedLeftIsRemovedAtStart)
{
    const auto dead = static_cast<int32_t>(getpid() % 1000000) + 13;
    const auto live = dead + 1;
    const pid_t writer = fork();
    if (writer == 0) {
        orvia::CFrameBufferSharedMemory killed;
        _exit(killed.Create(dead, 2, 0x80E1, 64, 16, 256) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    orvia::CFrameBufferSharedMemory running;
    ASSERT_TRUE(running.Create(live, 2, 0x80E1, 64, 16, 256));
    const auto namesOf = [](int32_t number) {
        return orvia::SharedMemory::Names("OrviaFB" + std::to_string(number) + "Frame").size();
    };
    ASSERT_EQ(namesOf(dead), 2u) << "the ended writer's index and frames are left";
    orvia::test::LogCapture log;
    EXPECT_GE(orvia::CFrameBufferSharedMemory::ReclaimStale(), 1);
    EXPECT_EQ(namesOf(dead), 0u);
    EXPECT_EQ(namesOf(live), 2u);
    EXPECT_TRUE(running.IsValid());
    EXPECT_EQ(log.Count("FB", QStringLiteral("Removed FB%1's shared frames").arg(dead).toStdString()), 1u);
}

// A virtual output whose shared-frame names another writer holds still
// plays: its frames are shown (window, stills, sinks) and nothing is
// published, which each play says in the log and the buffer's status.
TEST_F(VirtualOutput, APlayWithoutSharedFramesShowsItsFramesAndSaysNothingIsPublished)
{
    // Other writers hold all five of the buffer's names.
    std::vector<std::unique_ptr<orvia::CFrameBufferSharedMemory>> others;
    for (int32_t suffix = 0; suffix < orvia::CFrameBufferSharedMemory::kSuffixCount; ++suffix) {
        others.push_back(std::make_unique<orvia::CFrameBufferSharedMemory>());
        ASSERT_TRUE(others.back()->Create(m_number, 4, 0x80E1, 64, 16, 256));
    }
    orvia::test::LogCapture log;
    CFrameBuffer& buffer = *m_output;
    Play(buffer, 5);
    EXPECT_EQ(m_output->GetLastShownFrame(), 4);
    EXPECT_EQ(m_events.FramesOf(1), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    for (const auto& other : others)
        EXPECT_EQ(other->GetPublishedCount(), 0u) << "the other writers' frames are untouched";
    EXPECT_TRUE(buffer.GetErrorMessage().startsWith(QStringLiteral("FB%1: NO SHARED FRAMES (").arg(m_number)))
        << buffer.GetErrorMessage().toStdString();
    EXPECT_EQ(log.Count("FB", "plays without shared frames"), 1u);
}

// A still shown while nothing plays is the buffer's picture size, also when
// that size was set apart from the video standard: the window's picture
// takes the still whole, never more or less of it than it holds.
TEST_F(VirtualOutput, AStillOfAPictureSizeSetApartFromTheStandardIsShownWhole)
{
    const std::pair<int32_t, int32_t> sizes[] = {{320, 240}, {1920, 1080}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(width);
        m_output->SetPictureSize(width, height);
        std::vector<uint8_t> still(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (size_t i = 0; i < still.size(); ++i)
            still[i] = static_cast<uint8_t>(i * 7 + 3);
        CFrameBuffer& buffer = *m_output;
        ASSERT_TRUE(buffer.ShowPicture(still.data()));
        EXPECT_EQ(m_output->GetWindowPixels(), still);
    }
}

// The main window as a redraw reports to it: each stream-error report, with
// whether the output answered that it plays at that moment.
class RedrawReports : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t, int32_t, orvia::CPlayItem*, const QString&) override { return 0; }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t code, bool, CFrameBuffer& buffer) override
    {
        reports.push_back({code, buffer.IsPlaying()});
    }
    std::vector<std::pair<int32_t, bool>> reports;
};

// A redraw renders with the buffer marked as playing (nothing takes it
// meanwhile, and its scenes draw as on a playing output), reports the
// stream error of its render (none: the report clears it) and lets the
// mark go; a redraw from the pixel buffer alone renders nothing.
TEST_F(VirtualOutput, ARedrawRendersMarkedAsPlayingAndReportsItsStreamError)
{
    RedrawReports window;
    orvia::ScopedService<orvia::IOutputMainWindow> windowService(&window);
    CFrameBuffer& buffer = *m_output;
    ASSERT_FALSE(buffer.IsPlaying());
    buffer.RedrawOutput(false);
    ASSERT_EQ(window.reports.size(), 1u);
    EXPECT_EQ(window.reports[0], std::make_pair(0, true)) << "reported while the render marks were set";
    EXPECT_FALSE(buffer.IsPlaying()) << "the marks are cleared after the render";
    EXPECT_FALSE(buffer.HasRenderingMarks());
    buffer.RedrawOutput(true);
    EXPECT_EQ(window.reports.size(), 1u) << "a redraw from the pixel buffer renders nothing";
    // A buffer that plays is not redrawn.
    buffer.SetPlayPending(true);
    EXPECT_FALSE(buffer.RedrawOutput(false));
    EXPECT_EQ(window.reports.size(), 1u);
    buffer.SetPlayPending(false);
}

// What an output frame shows of the buffer's marks: the transport mode when
// the frame begins (before its field passes), and the busy flag and the
// render mark when the frame is reported rendered.
struct FrameMarks
{
    int32_t modeAtBegin = -1;
    bool busy = false;
    bool renderMark = false;
};

class FrameMarksLayer : public orvia::IOverlayLayer
{
public:
    explicit FrameMarksLayer(std::vector<FrameMarks>& marks, const CFrameBuffer& buffer)
        : m_marks(marks), m_buffer(buffer)
    {
    }
    bool RefreshLayerObject() override { return false; }
    void OnOutputEvent(OutputEvent event) override
    {
        if (event == OutputEvent::FrameBegins)
            m_marks.push_back({m_buffer.GetFieldWord(), false, false});
    }

private:
    std::vector<FrameMarks>& m_marks;
    const CFrameBuffer& m_buffer;
};

class FrameMarksEvents : public orvia::IOutputPluginEvents
{
public:
    FrameMarksEvents(std::vector<FrameMarks>& marks, const CFrameBuffer& buffer) : m_marks(marks), m_buffer(buffer) {}
    int32_t FireFrameEvent(int32_t, int32_t, int32_t kind, int32_t) override
    {
        // Kind 4 comes on the playout thread, within the frame.
        if (kind == 4 && !m_marks.empty()) {
            m_marks.back().busy = m_buffer.IsBusy();
            m_marks.back().renderMark = m_buffer.HasRenderMark();
        }
        return 0;
    }
    void FireStatus(int32_t, const QString&) override {}

private:
    std::vector<FrameMarks>& m_marks;
    const CFrameBuffer& m_buffer;
};

// A frame of a play is rendered busy; a progressive frame keeps the
// transport (mode 0, no render mark), an interlaced one moves it on (mode 3
// until its passes, with the render mark). After every frame the buffer is
// idle with transport mode 0: nothing drawn between frames takes the field
// of the last pass.
TEST_F(VirtualOutput, EachFrameIsRenderedBusyAndLeavesTransportModeZero)
{
    struct Case
    {
        bool interlaced;
        int32_t modeAtBegin;
    };
    const Case cases[] = {{false, 0}, {true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interlaced ? "interlaced" : "progressive");
        std::vector<FrameMarks> marks;
        m_output->SetOverlayLayer(std::make_unique<FrameMarksLayer>(marks, *m_output));
        FrameMarksEvents events(marks, *m_output);
        orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
        CFrameBuffer& buffer = *m_output;
        // An interlaced standard (scan code 1); the output state word says
        // whether its fields are rendered.
        ASSERT_TRUE(buffer.SetStandard(0x10));
        m_output->SetOutputState(c.interlaced ? CFrameBufferVirtual::kStateInterlaced : 0);
        ASSERT_EQ(buffer.IsInterlaced(), c.interlaced);
        ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
        ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
        const std::vector<orvia::CPlayItem*> nothing;
        for (int32_t frame = 0; frame < 3; ++frame) {
            // As the play loop passes it: whether the output is progressive.
            EXPECT_EQ(buffer.OutputChannel().RunFrame({frame, !buffer.IsInterlaced(), &nothing}) &
                          CFrameBuffer::kOutputFrameRendered,
                      CFrameBuffer::kOutputFrameRendered);
            EXPECT_FALSE(buffer.IsBusy()) << "frame " << frame;
            EXPECT_FALSE(buffer.HasRenderMark()) << "frame " << frame;
            EXPECT_EQ(buffer.GetFieldWord(), 0) << "frame " << frame;
        }
        ASSERT_TRUE(buffer.FinishOutput(3, 5));
        ASSERT_EQ(marks.size(), 3u);
        for (const FrameMarks& m : marks) {
            EXPECT_EQ(m.modeAtBegin, c.modeAtBegin);
            EXPECT_TRUE(m.busy);
            EXPECT_EQ(m.renderMark, c.interlaced);
        }
        m_output->SetOverlayLayer(nullptr);
    }
    // A frame refused (the play stopped) leaves the marks as cleared.
    m_output->SetStopRequested(true);
    const std::vector<orvia::CPlayItem*> nothing;
    CFrameBuffer& buffer = *m_output;
    EXPECT_EQ(buffer.OutputChannel().RunFrame({3, false, &nothing}), CFrameBuffer::kOutputFrameEnded);
    EXPECT_FALSE(buffer.IsBusy());
    EXPECT_FALSE(buffer.HasRenderMark());
    EXPECT_EQ(buffer.GetFieldWord(), 0);
}

// The answers a back-end gives about itself, through the buffer's slots: the
// virtual output's version "1.0", its mode mask of every mode and its
// output state word; the base output has none of them and writes nothing.
TEST_F(VirtualOutput, AnswersItsVersionModeMaskAndStateThroughTheBufferSlots)
{
    CFrameBuffer& buffer = *m_output;
    QString version;
    EXPECT_TRUE(buffer.GetVersion(&version));
    EXPECT_EQ(version, QStringLiteral("1.0"));
    uint32_t mask = 0;
    EXPECT_TRUE(buffer.GetModeMask(&mask));
    EXPECT_EQ(mask, 4095u);
    EXPECT_FALSE(buffer.GetModeMask(nullptr));

    // The output state word, kept by the virtual output only.
    buffer.SetOutputState(CFrameBufferVirtual::kStateUnpaced);
    EXPECT_EQ(buffer.GetOutputState(), CFrameBufferVirtual::kStateUnpaced);

    CFrameBuffer offline(nullptr);
    offline.SetOutputState(CFrameBufferVirtual::kStateHidden);
    EXPECT_EQ(offline.GetOutputState(), 0u);
    QString none = QStringLiteral("unchanged");
    uint32_t noMask = 7;
    EXPECT_FALSE(offline.GetVersion(&none));
    EXPECT_FALSE(offline.GetModeMask(&noMask));
    EXPECT_EQ(none, QStringLiteral("unchanged"));
    EXPECT_EQ(noMask, 7u);
}

// The run events carry the buffer's number and the clock at its creation in
// their names; buffers made at once never share one.
TEST_F(VirtualOutput, ItsRunEventsAreNamedForTheBufferAndNeverShared)
{
    const QRegularExpression cue(QStringLiteral("^Cue Complete DVI FB\\d+ \\(\\d+\\)$"));
    const QRegularExpression play(QStringLiteral("^Play Complete DVI FB\\d+ \\(\\d+\\)$"));
    EXPECT_TRUE(cue.match(QString::fromStdString(m_output->GetCueCompleteName())).hasMatch())
        << m_output->GetCueCompleteName();
    EXPECT_TRUE(play.match(QString::fromStdString(m_output->GetPlayCompleteName())).hasMatch())
        << m_output->GetPlayCompleteName();
    std::vector<std::unique_ptr<CFrameBufferVirtual>> others;
    for (int i = 0; i < 4; ++i)
        others.push_back(std::make_unique<CFrameBufferVirtual>(nullptr, 0));
    for (auto& other : others) {
        ASSERT_EQ(other->GetCueCompleteEvent().Wait(0), orvia::IpcStatus::TimedOut) << "made not signalled";
        ASSERT_TRUE(other->GetCueCompleteEvent().Set());
    }
    EXPECT_EQ(m_output->GetCueCompleteEvent().Wait(0), orvia::IpcStatus::TimedOut)
        << "another buffer's event set this one's";
    for (auto& other : others)
        EXPECT_EQ(other->GetCueCompleteEvent().Wait(0), orvia::IpcStatus::Ok);
}

// The touch subsystem's overlay layer is made with the output and hears
// where each played frame begins.
class CountingOverlay : public orvia::IOverlayLayer
{
public:
    explicit CountingOverlay(std::atomic<int32_t>& begins) : m_begins(begins) {}
    bool RefreshLayerObject() override { return false; }
    void OnOutputEvent(OutputEvent event) override
    {
        if (event == OutputEvent::FrameBegins)
            m_begins.fetch_add(1);
    }

private:
    std::atomic<int32_t>& m_begins;
};

class CountingOverlays : public orvia::IOverlayLayerFactory
{
public:
    std::unique_ptr<orvia::IOverlayLayer> CreateOverlayLayer(int32_t frameBuffer) override
    {
        numbers.push_back(frameBuffer);
        return makes ? std::make_unique<CountingOverlay>(begins) : nullptr;
    }
    bool makes = true;
    std::atomic<int32_t> begins{0};
    std::vector<int32_t> numbers;
};

TEST_F(VirtualOutput, ItsOverlayLayerIsMadeWithItAndHearsEachFrameBegin)
{
    CountingOverlays overlays;
    orvia::ScopedService<orvia::IOverlayLayerFactory> service(&overlays);
    {
        CFrameBufferVirtual output(nullptr, 0);
        EXPECT_EQ(overlays.numbers.size(), 1u);
        EXPECT_TRUE(output.HasOverlayLayer());
        Play(output, 2);
        EXPECT_EQ(overlays.begins.load(), 2) << "one frame begin a frame";
    }
    // Without a layer from the factory the output has none.
    overlays.makes = false;
    CFrameBufferVirtual bare(nullptr, 0);
    EXPECT_FALSE(bare.HasOverlayLayer());
    EXPECT_EQ(overlays.numbers.size(), 2u);
}

} // namespace
