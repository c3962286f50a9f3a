#include "pel/files/Clock.h"

#include "platform/timer/PerformanceCounter.h"

#include <atomic>

namespace orvia::pel {

namespace {

std::atomic<double> g_frequency{0.0};

} // namespace

double GetCounter()
{
    return ReadPerformanceCounter();
}

double GetCounterFrequency()
{
    double frequency = g_frequency.load();
    if (frequency == 0.0) {
        frequency = PerformanceCounterFrequency();
        g_frequency = frequency;
    }
    return frequency;
}

double GetSeconds()
{
    const double frequency = GetCounterFrequency();
    return frequency == 0.0 ? 0.0 : GetCounter() / frequency;
}

} // namespace orvia::pel
