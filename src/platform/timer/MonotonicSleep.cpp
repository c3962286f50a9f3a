#include "platform/timer/MonotonicSleep.h"

#include <cerrno>
#include <ctime>

namespace orvia {

static_assert(std::chrono::steady_clock::is_steady);

void SleepUntilMonotonic(std::chrono::steady_clock::time_point deadline)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    if (sinceEpoch.count() <= 0)
        return;
    timespec at{};
    at.tv_sec = static_cast<time_t>(sinceEpoch.count() / 1000000000);
    at.tv_nsec = static_cast<long>(sinceEpoch.count() % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

} // namespace orvia
