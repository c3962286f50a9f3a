// Message layer latency: a posted message to a worker and a posted answer
// back (post + deliver round trip), and a sent message answered by a worker
// (send round trip). The median is what counts: target below 20 us.

#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/threads/WorkerThread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using namespace orvia;

constexpr uint32_t kPing = WM_USER + 1;
constexpr uint32_t kPong = WM_USER + 2;

void PostRoundTrip(benchmark::State& state)
{
    WorkerThread worker("BenchPost");
    worker.Start();
    bool answered = false;
    MessageReceiver here([&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        answered = true;
        return 0;
    });
    const ReceiverRef back = here;
    MessageReceiver there(
        [back](uint32_t, uintptr_t w, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            PostMessage(back, kPong, w);
            return 0;
        },
        worker.Queue());
    for (auto _ : state) {
        answered = false;
        PostMessage(there, kPing, 1, 0, MakePayload<int>(7));
        WaitPumping([&] { return answered; }, kInfinite);
    }
    worker.Stop();
}
BENCHMARK(PostRoundTrip)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same with both threads asleep when the message goes out (one message
// now and then): two kernel wake-ups per round trip.
void PostRoundTripFromSleep(benchmark::State& state)
{
    WorkerThread worker("BenchCold");
    worker.Start();
    bool answered = false;
    MessageReceiver here([&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        answered = true;
        return 0;
    });
    const ReceiverRef back = here;
    MessageReceiver there(
        [back](uint32_t, uintptr_t w, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            PostMessage(back, kPong, w);
            return 0;
        },
        worker.Queue());
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        answered = false;
        state.ResumeTiming();
        PostMessage(there, kPing, 1, 0, MakePayload<int>(7));
        WaitPumping([&] { return answered; }, kInfinite);
    }
    worker.Stop();
}
BENCHMARK(PostRoundTripFromSleep)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void SendRoundTrip(benchmark::State& state)
{
    WorkerThread worker("BenchSend");
    worker.Start();
    MessageReceiver there(
        [](uint32_t, uintptr_t w, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            return static_cast<intptr_t>(w) + 1;
        },
        worker.Queue());
    intptr_t result = 0;
    for (auto _ : state) {
        SendMessage(there, kPing, 1, 0, nullptr, kInfinite, &result);
        benchmark::DoNotOptimize(result);
    }
    worker.Stop();
}
BENCHMARK(SendRoundTrip)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void SameThreadSend(benchmark::State& state)
{
    MessageReceiver here([](uint32_t, uintptr_t w, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        return static_cast<intptr_t>(w);
    });
    intptr_t result = 0;
    for (auto _ : state) {
        SendMessage(here, kPing, 1, 0, nullptr, kInfinite, &result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(SameThreadSend);

} // namespace

BENCHMARK_MAIN();
