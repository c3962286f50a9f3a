// Local IPC latency between two processes: a request/reply over the
// message-mode local socket (what the media service's numbered requests cost),
// and, for comparison, a semaphore ping-pong through shared memory. Each run
// reports the median and the 99th percentile of single round trips.

#include "platform/ipc/LocalServer.h"
#include "platform/ipc/LocalSocket.h"
#include "platform/ipc/Process.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedSemaphore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orvia::IpcStatus;

constexpr int kBoundMs = 20000;

// Runs `body` in a forked child that ends with _exit(body()).
template <class Body>
pid_t ForkChild(Body&& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return pid;
}

// Adds the median and 99th percentile of `samples` (microseconds) to the report.
void ReportPercentiles(benchmark::State& state, std::vector<double>& samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

void SeqpacketRequestReply(benchmark::State& state)
{
    const std::string name = "bench" + std::to_string(getpid()) + "-rr";
    orvia::LocalServer server;
    if (!server.Listen(name)) {
        state.SkipWithError(server.LastError().c_str());
        return;
    }
    // The child answers every request with the same bytes until the parent leaves.
    const pid_t child = ForkChild([&] {
        orvia::LocalSocket socket;
        if (!socket.Connect(name))
            return 2;
        std::vector<uint8_t> request;
        while (socket.Receive(request, -1) == IpcStatus::Ok) {
            if (socket.Send(request) != IpcStatus::Ok)
                return 3;
        }
        return 0;
    });
    orvia::LocalSocket peer;
    if (server.Accept(peer, kBoundMs) != IpcStatus::Ok) {
        state.SkipWithError("the echo process did not connect");
        orvia::TerminateProcess(child, 0);
        return;
    }
    const std::vector<uint8_t> request(static_cast<size_t>(state.range(0)), 0x5a);
    std::vector<uint8_t> reply;
    std::vector<double> samples;
    samples.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (peer.Transact(request, reply, kBoundMs) != IpcStatus::Ok) {
            state.SkipWithError(peer.LastError().c_str());
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    peer.Close();
    orvia::WaitProcess(child, kBoundMs);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
    ReportPercentiles(state, samples);
}
BENCHMARK(SeqpacketRequestReply)->Arg(16)->Arg(4096)->Arg(65536)->UseRealTime();

void SharedSemaphorePingPong(benchmark::State& state)
{
    const std::string name = "bench" + std::to_string(getpid()) + "-sem";
    orvia::SharedMemory memory;
    orvia::SharedSemaphore ping;
    orvia::SharedSemaphore pong;
    if (!memory.Create(name, 4096) || !ping.Create(memory, 0, 0) || !pong.Create(memory, 64, 0)) {
        state.SkipWithError("cannot set up shared memory");
        return;
    }
    // A request of -1 in the first word tells the child to end.
    auto* word = static_cast<int*>(memory.At(128, sizeof(int)));
    const pid_t child = ForkChild([&] {
        for (;;) {
            if (ping.Wait(kBoundMs) != IpcStatus::Ok)
                return 2;
            if (*word < 0)
                return 0;
            ++*word;
            pong.Post();
        }
    });
    std::vector<double> samples;
    samples.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ping.Post();
        if (pong.Wait(kBoundMs) != IpcStatus::Ok) {
            state.SkipWithError("the partner process did not answer");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    *word = -1;
    ping.Post();
    orvia::WaitProcess(child, kBoundMs);
    ReportPercentiles(state, samples);
}
BENCHMARK(SharedSemaphorePingPong)->UseRealTime();

} // namespace

// Runs the benchmarks with a runtime folder of their own, so that they never
// meet the sockets of a running program and leave nothing behind.
int main(int argc, char** argv)
{
    char base[] = "/tmp/orvia-bench-XXXXXX";
    if (!mkdtemp(base))
        return 1;
    setenv("XDG_RUNTIME_DIR", base, 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rmdir((std::string(base) + "/orvia").c_str());
    rmdir(base);
    return 0;
}
