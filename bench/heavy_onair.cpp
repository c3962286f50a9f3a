// Heavy messages on air in the real program (`orvia --headless`, read over
// telnet as an automation system reads them, FB1's shared frames counted by
// another reader; HeadlessOnAir.h):
//
// - BM_FirstReadToAirFrame: the time from the read key to the first frame
//   published, for the first read after start-up (what is made once is paid
//   by it) and a later read, of message 10, a 3D text template with a glow,
//   11, a 1920x1080 H.264 movie, and 12, objects carrying every object
//   effect. Each figure is the median of ORVIA_FIRSTREAD_RUNS programs
//   (default 3), each started anew. ORVIA_FIRSTREAD_SETTLE_MS waits that
//   long between the program's start and the first read (to attach a
//   profiler to it).
// - BM_MovieOnAir: message 11 on air for 300 frames at 29.97 (ORVIA_ONAIR_FRAMES
//   sets the count): the frames that came more than a period after their
//   place on the output's clock (FrameCounter::LateFrames; 0 is the goal),
//   the longest time between two frames, the program's CPU a frame and the
//   rate, for the first read and a later one. Late means late on the
//   output's display (FrameCounter::LateFrames): a first play publishes its
//   first frames faster than the rate, at the renderer's speed, until its
//   empty shared frames (16 by default) are full, and those wait there for
//   the display; frames_ahead says how far ahead the renderer got.
//   ORVIA_ONAIR_ARRIVALS names a file each frame's arrival is written to.
//
// The messages are written by the sample maker (`make_samples --heavy`)
// over a clip FFmpeg makes in the setup (330 frames of its moving test
// picture, x264, 4:2:0, 30000/1001), both kept in a temporary folder.
// ORVIA_ONAIR_PROGRAM runs another build of the program, as in
// bench_onair_cpu.
//
// A measurement, not a test: run it on quiet cores.

#include "HeadlessOnAir.h"
#include "platform/ipc/Process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using orvia::bench::HeadlessProgram;
using orvia::bench::ReadAndCount;
using orvia::bench::ReadFigures;

constexpr int kHeavyGlowTemplate = 10;
constexpr int kHeavyMovie = 11;
constexpr int kHeavyEveryEffect = 12;
constexpr int32_t kHeavyClipFrames = 330;
constexpr int kHeavyMakeTimeoutMs = 600000;
constexpr int kHeavyDefaultRuns = 3;
constexpr uint64_t kHeavyDefaultFrames = 300;

std::string HeavyFolder()
{
    return (std::filesystem::temp_directory_path() / "orvia-bench-heavy").string();
}

bool RunToEnd(const std::string& program, const std::vector<std::string>& arguments)
{
    const pid_t pid = orvia::SpawnProcess(program, arguments);
    int exitCode = -1;
    return pid > 0 && orvia::WaitProcess(pid, kHeavyMakeTimeoutMs, &exitCode) == orvia::IpcStatus::Ok && exitCode == 0;
}

// The 1080 H.264 clip, made once.
std::string HeavyClip()
{
    const std::string path = HeavyFolder() + "/h264-1080-2997.mp4";
    if (std::filesystem::exists(path))
        return path;
    std::filesystem::create_directories(HeavyFolder());
    const std::string partial = path + ".part.mp4";
    if (!RunToEnd("/usr/bin/ffmpeg", {"-y", "-loglevel", "error", "-nostdin", "-f", "lavfi", "-i",
                                      "testsrc2=size=1920x1080:rate=30000/1001", "-frames:v",
                                      std::to_string(kHeavyClipFrames), "-c:v", "libx264", "-preset", "veryfast",
                                      "-pix_fmt", "yuv420p", partial}))
        return {};
    std::filesystem::rename(partial, path);
    return path;
}

// The folder of the heavy messages, written anew for this run (the message
// format follows the program being measured).
std::string HeavyMessages()
{
    const std::string clip = HeavyClip();
    if (clip.empty())
        return {};
    const std::string folder = HeavyFolder() + "/messages";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string pictures = std::string(orvia::bench::SourceFolder()) + "/samples/images";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!RunToEnd(orvia::bench::SampleMakerPath(), {"--heavy", folder, pictures, clip}))
        return {};
    return folder;
}

const std::string& HeavyMessagesOnce()
{
    static const std::string folder = HeavyMessages();
    return folder;
}

int RunsAsked()
{
    const char* text = std::getenv("ORVIA_FIRSTREAD_RUNS");
    const int runs = text ? std::atoi(text) : kHeavyDefaultRuns;
    return std::max(1, runs);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The program started and its telnet greeting read; -1 when it is not up.
int ConnectToProgram(const HeadlessProgram& program)
{
    if (!program.IsReady())
        return -1;
    const int client = orvia::bench::ConnectLoopback(program.Port());
    if (client >= 0)
        orvia::bench::ReadUntil(client, "\r\n\r\n", std::chrono::seconds(10));
    return client;
}

void BM_FirstReadToAirFrame(benchmark::State& state)
{
    const auto message = static_cast<int>(state.range(0));
    const std::string& messages = HeavyMessagesOnce();
    if (messages.empty()) {
        state.SkipWithError("the clip or the heavy messages could not be made");
        return;
    }
    std::vector<double> firstMs;
    std::vector<double> firstCpuMs;
    std::vector<double> laterMs;
    for (auto _ : state) {
        for (int run = 0; run < RunsAsked(); ++run) {
            HeadlessProgram program(messages);
            const int client = ConnectToProgram(program);
            if (client < 0) {
                state.SkipWithError("the program did not start");
                return;
            }
            // Time to attach a profiler to the program before the read.
            if (const char* settle = std::getenv("ORVIA_FIRSTREAD_SETTLE_MS"))
                std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(settle)));
            // A frame's worth after the first is enough: the read is measured.
            const ReadFigures first = ReadAndCount(program, client, message, 1);
            const ReadFigures later = ReadAndCount(program, client, message, 1);
            close(client);
            if (first.published == 0 || later.published == 0) {
                state.SkipWithError("nothing was published");
                return;
            }
            firstMs.push_back(first.readToFirstFrameMs);
            firstCpuMs.push_back(first.readCpuMs);
            laterMs.push_back(later.readToFirstFrameMs);
        }
    }
    state.counters["first_read_to_frame_ms"] = Median(firstMs);
    state.counters["first_read_to_frame_ms_min"] = *std::min_element(firstMs.begin(), firstMs.end());
    state.counters["first_read_to_frame_ms_max"] = *std::max_element(firstMs.begin(), firstMs.end());
    state.counters["first_read_cpu_ms"] = Median(firstCpuMs);
    state.counters["read_to_frame_ms"] = Median(laterMs);
}
BENCHMARK(BM_FirstReadToAirFrame)
    ->ArgName("message")
    ->Arg(kHeavyGlowTemplate)
    ->Arg(kHeavyMovie)
    ->Arg(kHeavyEveryEffect)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_MovieOnAir(benchmark::State& state)
{
    const std::string& messages = HeavyMessagesOnce();
    if (messages.empty()) {
        state.SkipWithError("the clip or the heavy messages could not be made");
        return;
    }
    const char* framesText = std::getenv("ORVIA_ONAIR_FRAMES");
    const uint64_t frames = framesText ? std::strtoull(framesText, nullptr, 10) : kHeavyDefaultFrames;
    HeadlessProgram program(messages);
    const int client = ConnectToProgram(program);
    if (client < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    ReadFigures first;
    ReadFigures later;
    for (auto _ : state) {
        first = ReadAndCount(program, client, kHeavyMovie, frames);
        later = ReadAndCount(program, client, kHeavyMovie, frames);
        if (first.published < frames || later.published < frames) {
            state.SkipWithError("the movie's play published fewer frames than asked for");
            break;
        }
    }
    close(client);
    state.counters["late_frames"] = static_cast<double>(later.lateFrames);
    state.counters["first_late_frames"] = static_cast<double>(first.lateFrames);
    state.counters["longest_gap_ms"] = later.longestGapMs;
    state.counters["first_longest_gap_ms"] = first.longestGapMs;
    state.counters["frames_ahead"] = later.mostFramesAhead;
    state.counters["first_frames_ahead"] = first.mostFramesAhead;
    state.counters["cpu_ms_per_frame"] = later.cpuMsPerFrame;
    state.counters["first_cpu_ms_per_frame"] = first.cpuMsPerFrame;
    state.counters["frames_per_second"] = later.framesPerSecond;
    state.counters["first_frames_per_second"] = first.framesPerSecond;
}
BENCHMARK(BM_MovieOnAir)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
