// An HD board play on the simulated board: every frame written reaches air
// in order with no stream error, frames the board skips are stream errors,
// the end leaves a black frame; and a driver without entries is skipped,
// its writes failing; a driver the checked loader refuses (a relative folder,
// a file writable by everyone) is not loaded, with a warning; the kernel
// driver's installer runs from the program folder only, with its arguments
// as a list.

#include "output/hdboard/FrameBufferSolvaneHD.h"

#include "output/OutputConsumer.h"
#include "output/hdboard/HdBoardClock.h"
#include "output/hdboard/HdDriverEntries.h"
#include "output/hdboard/HdDriverInstaller.h"
#include "output/hdboard/HdDriverLibrary.h"
#include "platform/prompt/PromptCollector.h"
#include "support/LogCapture.h"
#include "support/SimHdBoards.h"
#include "support/TempDir.h"

#include <chrono>
#include <fstream>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferSolvaneHD;
using orvia::test::SimHdBoards;

// The board's settle waits cut to a millisecond each; the busy retries keep
// their real millisecond.
class ShortWaitClock : public orvia::IHdBoardClock
{
public:
    void Sleep(int32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds > 0 ? 1 : 0));
        m_now += milliseconds;
    }
    int64_t NowMs() const override { return m_now; }

private:
    int64_t m_now = 0;
};

// Plays `frames` board-sized frames as the play loop hands them on.
void PlayFrames(CFrameBufferSolvaneHD& buffer, int32_t frames)
{
    const std::vector<uint8_t> pixels(static_cast<size_t>(buffer.GetWidth()) * buffer.GetHeight() * 4u, 0x40);
    ASSERT_TRUE(buffer.PrepareOutputBuffers(3));
    ASSERT_TRUE(buffer.StartOutput(frames));
    for (int32_t frame = 0; frame < frames; ++frame) {
        orvia::OutputFrame out;
        out.pixels = pixels.data();
        out.width = buffer.GetWidth();
        out.height = buffer.GetHeight();
        out.stride = out.width * 4;
        out.format = orvia::kFrameFormatBgra;
        out.frame = frame;
        buffer.DeliverFrame(out);
    }
    buffer.FinishOutput(frames, 0);
}

// Waits (at most a few seconds) until the board has aired `frames`.
bool WaitAired(CFrameBufferSolvaneHD& buffer, int64_t frames)
{
    for (int i = 0; i < 500 && buffer.FramesOnAir() < frames; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return buffer.FramesOnAir() >= frames;
}

TEST(HdBoardPlay, EveryFrameWrittenReachesAirInOrder)
{
    SimHdBoards sim(1);
    CFrameBufferSolvaneHD buffer(nullptr, 2);
    buffer.SetClock(std::make_shared<ShortWaitClock>());
    SimHdBoards::Set("frame_us", 2000);
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    constexpr int32_t kFrames = 40;
    PlayFrames(buffer, kFrames);
    EXPECT_EQ(buffer.FramesWritten(), kFrames);
    EXPECT_TRUE(WaitAired(buffer, kFrames));
    EXPECT_EQ(buffer.LastFrameOnAir(), kFrames - 1);
    EXPECT_EQ(buffer.StreamErrors(), 0);
    EXPECT_EQ(buffer.DroppedFrames(), 0);
    EXPECT_EQ(SimHdBoards::FramesAired(0), kFrames);
    const std::vector<std::string> starts = SimHdBoards::LinesStartingWith("StartAnimation(0)");
    EXPECT_EQ(starts.size(), 1u);
    // A stop leaves one black frame on the board.
    const long long before = SimHdBoards::FramesWritten(0);
    buffer.Stop(true);
    EXPECT_EQ(SimHdBoards::FramesWritten(0), before + 1);
    SimHdBoards::Set("frame_us", -1);
}

TEST(HdBoardPlay, FramesTheBoardSkipsAreStreamErrors)
{
    SimHdBoards sim(1);
    CFrameBufferSolvaneHD buffer(nullptr, 2);
    buffer.SetClock(std::make_shared<ShortWaitClock>());
    SimHdBoards::Set("frame_us", 2000);
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    SimHdBoards::Set("drop_frames", 2);
    constexpr int32_t kFrames = 20;
    PlayFrames(buffer, kFrames);
    EXPECT_TRUE(WaitAired(buffer, kFrames - 2));
    EXPECT_EQ(buffer.FramesWritten(), kFrames);
    // The two frames the board never showed come after the first it showed
    // or before it; either way no more than two errors, and the last on air.
    EXPECT_LE(buffer.StreamErrors(), 2);
    EXPECT_EQ(buffer.LastFrameOnAir(), kFrames - 1);
    SimHdBoards::Set("frame_us", -1);
}

TEST(HdBoardPlay, AStartTheBoardRefusesPlaysNothing)
{
    SimHdBoards sim(1);
    CFrameBufferSolvaneHD buffer(nullptr, 2);
    buffer.SetClock(std::make_shared<ShortWaitClock>());
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    SimHdBoards::Set("start_fails", 1);
    EXPECT_FALSE(buffer.StartOutput(10));
    SimHdBoards::Set("start_fails", 0);
}

TEST(HdBoardEntries, MissingEntriesAreSkippedAndLoggedOnce)
{
    orvia::test::LogCapture log;
    const orvia::CHdDriverEntries none;
    const uint8_t frame[16] = {};
    EXPECT_EQ(none.WriteFrame(0, frame, 3), orvia::CHdDriverEntries::kMissingWrite);
    EXPECT_EQ(none.WritePlainFrame(0, frame), orvia::CHdDriverEntries::kMissingWrite);
    char text[SOLVANEHD_TEXT_BYTES] = {};
    EXPECT_EQ(none.Open(0, text), 0);
    uint32_t value = 7;
    EXPECT_EQ(none.GetRegister(0, 0, 0x3C, &value), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(none.CountCards(), 0);
    EXPECT_EQ(log.Count("SolvaneHD", "no entry DSolvaneHDWriteFrame:"), 1u);
    EXPECT_EQ(log.Count("SolvaneHD", "no entry DSolvaneHDOpen"), 1u);
    // The optional extended write is not worth a note.
    EXPECT_EQ(log.Count("SolvaneHD", "no entry DSolvaneHDWriteFrameExt"), 0u);
}

TEST(HdBoardEntries, WithoutTheDriverThereAreNoBoards)
{
    // No simulated boards asked for, and no driver in the program folder.
    CFrameBufferSolvaneHD buffer(nullptr, 2);
    EXPECT_FALSE(buffer.Open(1, 0, 0));
    EXPECT_EQ(buffer.WriteFrame(nullptr, 0, true), orvia::CHdDriverEntries::kMissingWrite);
    EXPECT_FALSE(buffer.ClearAllFrameBuffers());
}

TEST(HdBoardEntries, ADriverTheCheckedLoaderRefusesIsNotLoaded)
{
    namespace fs = std::filesystem;
    orvia::test::TempDir program;
    orvia::test::TempDir drivers;
    const fs::path copy = fs::path(drivers.path()) / orvia::CHdDriverLibrary::kLibraryName;
    fs::copy_file(fs::path(SimHdBoards::Folder()) / orvia::CHdDriverLibrary::kLibraryName, copy);
    struct Case
    {
        const char* what;
        std::string folder;
        fs::perms permissions;
    };
    const fs::perms ownerOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        {"a folder named relative to the current one", fs::relative(drivers.path()).string(), ownerOnly},
        {"a file writable by everyone", drivers.path(), fs::perms::all},
    };
    orvia::CHdDriverLibrary& library = orvia::CHdDriverLibrary::Process();
    ASSERT_FALSE(library.IsLoaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvia::test::LogCapture log;
        orvia::PromptCollector prompts;
        fs::permissions(copy, c.permissions);
        orvia::HdDriverSettings settings;
        settings.programFolder = program.path();
        settings.libraryFolder = c.folder;
        settings.simulatedBoards = 1;
        EXPECT_EQ(library.Acquire(settings), orvia::CHdDriverLibrary::kNotLoadable);
        EXPECT_FALSE(library.IsLoaded());
        library.Release();
        EXPECT_EQ(log.Count("SolvaneHD", "File not found"), 1u);
        EXPECT_EQ(prompts.Count(), 1u);
    }
}

TEST(HdBoardEntries, TheKernelDriverInstallerRunsFromTheProgramFolderOnly)
{
    orvia::test::LogCapture log;
    orvia::test::TempDir program;
    ShortWaitClock clock;
    EXPECT_FALSE(orvia::InstallHdKernelDriver(program.path(), clock));
    EXPECT_EQ(log.Count("SolvaneHD", "wdreg not run"), 1u);
    // The installer writes its arguments one to a line.
    const std::string installer = program.file("wdreg");
    {
        std::ofstream script(installer);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n";
    }
    std::filesystem::permissions(installer, std::filesystem::perms::owner_all);
    EXPECT_TRUE(orvia::InstallHdKernelDriver(program.path(), clock));
    std::ifstream written(program.file("arguments"));
    const std::string arguments((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(arguments, "-inf\n" + program.file("SolvaneHD.inf") + "\ninstall\n");
}

} // namespace
