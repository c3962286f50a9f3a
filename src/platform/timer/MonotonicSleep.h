#pragma once

// Sleeps to an absolute time on the monotonic clock (CLOCK_MONOTONIC, the
// clock of std::chrono::steady_clock on Linux): the thread is woken by the
// kernel at the deadline itself, with no spinning before it and no drift
// from a relative sleep computed a moment too early. A signal that breaks
// the sleep sends the thread back to sleep to the same deadline.

#include <chrono>

namespace orvia {

// Returns at `deadline` or later; at once for a deadline already past.
void SleepUntilMonotonic(std::chrono::steady_clock::time_point deadline);

} // namespace orvia
