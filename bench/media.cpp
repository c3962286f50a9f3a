// Movie decoding: 300 frames of 1080p59.94 ProRes 4444 with an alpha ramp
// fetched in order through the in-process decoder's read-ahead ring (the
// rate must stay at 59.94 frames a second or more; run it on two cores, for
// example `taskset -c 13,14`), and one request/reply round trip to the media
// service (under 200 µs). The clip is made by ffmpeg on the first run and
// kept in the temporary folder.

#include "BenchPaths.h"
#include "media/decoders/AvLocalPipeClient.h"
#include "media/decoders/ffmpeg/FfInProc.h"
#include "platform/ipc/Process.h"

#include "SmokeSize.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kClipFrames = 300;
// A smoke run makes and reads a clip of a tenth of a second: the same decoder path.
constexpr int32_t kSmokeClipFrames = 6;

int32_t ClipFrames()
{
    return orvia::bench::SmokeOr(kClipFrames, kSmokeClipFrames);
}
constexpr int32_t kReadAhead = 8;
constexpr int kMakeTimeoutMs = 600000;

std::string ProresClip()
{
    const std::string name = ClipFrames() == kClipFrames ? std::string("orvia-bench-prores4444-1080p5994.mov")
                                                         : "orvia-bench-prores4444-1080p5994-" +
                                                               std::to_string(ClipFrames()) + ".mov";
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (std::filesystem::exists(path))
        return path;
    const std::string graph = "testsrc2=size=1920x1080:rate=60000/1001[c];"
                              "color=black:size=1920x1080:rate=60000/1001,format=gray,geq=lum='X*255/W'[a];"
                              "[c][a]alphamerge,format=yuva444p10le";
    const std::string partial = path + ".part.mov";
    const pid_t pid = orvia::SpawnProcess("/usr/bin/ffmpeg",
                                          {"-y", "-loglevel", "error", "-nostdin", "-filter_complex", graph,
                                           "-frames:v", std::to_string(ClipFrames()), "-c:v", "prores_ks",
                                           "-profile:v", "4444", "-pix_fmt", "yuva444p10le", partial});
    int exitCode = -1;
    if (pid <= 0 || orvia::WaitProcess(pid, kMakeTimeoutMs, &exitCode) != orvia::IpcStatus::Ok || exitCode != 0)
        return {};
    std::filesystem::rename(partial, path);
    return path;
}

void BM_ReadAheadProres1080p(benchmark::State& state)
{
    const std::string clip = ProresClip();
    if (clip.empty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        orvia::CFfInProc decoder;
        if (orvia::Failed(decoder.Open(clip.c_str())) || orvia::Failed(decoder.Prefetch(kReadAhead)) ||
            orvia::Failed(decoder.Start())) {
            state.SkipWithError("cannot open the clip");
            return;
        }
        for (int32_t frame = 0; frame < ClipFrames(); ++frame) {
            void* pixels = nullptr;
            if (orvia::Failed(decoder.Fetch(frame, &pixels))) {
                state.SkipWithError("a frame could not be fetched");
                return;
            }
            benchmark::DoNotOptimize(static_cast<const volatile uint8_t*>(pixels)[0]);
            decoder.Release();
            ++frames;
        }
        decoder.Stop();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAheadProres1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_MediaServiceRoundTrip(benchmark::State& state)
{
    orvia::CAvLocalPipeClient client;
    client.SetServicePath(orvia::bench::MediaServicePath());
    if (orvia::Failed(client.Initialize())) {
        state.SkipWithError("cannot start the media service");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        uint32_t width = 0;
        // No movie is open: the reply is E_POINTER, one whole round trip.
        benchmark::DoNotOptimize(client.GetWidth(&width));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    client.Shutdown();
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_MediaServiceRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
