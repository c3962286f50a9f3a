#include "platform/timer/PerformanceCounter.h"

#include <atomic>
#include <time.h>

namespace orvia {

namespace {

double SystemCounter()
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return 0.0;
    const uint64_t ticks = static_cast<uint64_t>(now.tv_sec) * 1000000000ull
                         + static_cast<uint64_t>(now.tv_nsec);
    return CounterToDouble(ticks);
}

double SystemFrequency()
{
    // The clock is read in nanoseconds whatever its resolution; a clock the
    // system does not offer counts as no counter at all.
    timespec resolution{};
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
        return 0.0;
    return 1e9;
}

std::atomic<CounterReader> g_now{&SystemCounter};
std::atomic<CounterReader> g_frequency{&SystemFrequency};

} // namespace

double CounterToDouble(uint64_t value)
{
    const uint32_t high = static_cast<uint32_t>(value >> 32);
    const uint32_t low = static_cast<uint32_t>(value);
    return static_cast<double>(high) * 4294967296.0 + static_cast<double>(low);
}

double ReadPerformanceCounter()
{
    return g_now.load(std::memory_order_relaxed)();
}

double PerformanceCounterFrequency()
{
    return g_frequency.load(std::memory_order_relaxed)();
}

void SetPerformanceCounterForTesting(CounterReader now, CounterReader frequency)
{
    g_now.store(now ? now : &SystemCounter);
    g_frequency.store(frequency ? frequency : &SystemFrequency);
}

} // namespace orvia
