// The CPU a frame on air costs the real program: `orvia --headless` started
// on settings of its own (the sample messages, telnet on a loopback port),
// a message read over telnet as an automation system reads it, and the
// frames FB1 publishes counted by another reader of its shared frames, as a
// downstream program reads them. The program's CPU time (all its threads,
// from /proc/<pid>/stat) over N published frames, divided by N, is the cost
// of a frame on air; the time from the read key to the first published
// frame is the read's.
//
// Messages (argument): 2 the sample crawl, 1 the sample lower third (a
// still: its play ends on its first frame, so its figure is the read's CPU
// for that one frame), 3 the sample picture beside a text window (each
// sample message's scene holds its camera and lights), 4 the sample clock
// (a clock read from its file stays hidden until its show action, a key
// or GPI input the headless program is not given: this is the play of the
// message with its clock not drawn; bench_virtualoutput's BM_ClockOnAir
// draws it shown and running). Each is read twice:
// the first read after start-up pays for what is made once; the second
// gives the CPU a frame and a later read's time.
// ORVIA_ONAIR_FRAMES sets N (default 300). LP_NUM_THREADS, when set, goes
// to the program (the software renderer's drawing threads);
// ORVIA_ONAIR_PROGRAM runs another build of the program (an earlier one, for
// figures before and after a change); ORVIA_ONAIR_WHOLE_PIXEL_CRAWLS=0 gives
// the program the setting that draws crawls between pixels (1 writes the
// program's default, crawls on whole pixels).
//
// A measurement, not a test: run it on quiet cores and quote its figures
// beside FFmpeg's (bench/anchor-crawl).

#include "HeadlessOnAir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using orvia::bench::FrameCounter;
using orvia::bench::HeadlessProgram;
using orvia::bench::ReadAndCount;
using orvia::bench::ReadFigures;

// The message is read twice: the first read after start-up pays for what
// is made once (the shared frames among it); the second is the one quoted
// for the CPU a frame, and its read time is a later read's.
void BM_OnAirCpuPerFrame(benchmark::State& state)
{
    const auto message = static_cast<int>(state.range(0));
    const char* framesText = std::getenv("ORVIA_ONAIR_FRAMES");
    const uint64_t frames = framesText ? std::strtoull(framesText, nullptr, 10) : 300;
    HeadlessProgram program;
    if (!program.IsReady()) {
        state.SkipWithError("the program did not start");
        return;
    }
    const int client = orvia::bench::ConnectLoopback(program.Port());
    if (client < 0) {
        state.SkipWithError("no telnet");
        return;
    }
    orvia::bench::ReadUntil(client, "\r\n\r\n", std::chrono::seconds(10));
    const double startupCpu = orvia::bench::ProcessCpuSeconds(program.Pid());
    ReadFigures first;
    ReadFigures later;
    for (auto _ : state) {
        first = ReadAndCount(program, client, message, frames);
        later = ReadAndCount(program, client, message, frames);
        if (first.published == 0 || later.published == 0) {
            state.SkipWithError("nothing was published");
            break;
        }
    }
    close(client);
    state.counters["cpu_ms_per_frame"] = later.cpuMsPerFrame;
    state.counters["frames_published"] = static_cast<double>(later.published);
    state.counters["frames_per_second"] = later.framesPerSecond;
    state.counters["first_read_to_frame_ms"] = first.readToFirstFrameMs;
    state.counters["first_read_cpu_ms"] = first.readCpuMs;
    state.counters["first_cpu_ms_per_frame"] = first.cpuMsPerFrame;
    state.counters["read_to_frame_ms"] = later.readToFirstFrameMs;
    state.counters["read_cpu_ms"] = later.readCpuMs;
    state.counters["startup_cpu_ms"] = startupCpu * 1000.0;
}
BENCHMARK(BM_OnAirCpuPerFrame)
    ->ArgName("message")
    ->Arg(2)
    ->Arg(1)
    ->Arg(3)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
