#pragma once

// The performance counter behind the precision timers: CLOCK_MONOTONIC read in
// nanosecond ticks, so the frequency is 1e9 ticks per second. Counter values
// and tick counts are doubles; a failed read gives 0 (and a zero frequency
// makes every interval 0 seconds).
//
// Tests can replace the counter (a fixed or scripted clock, or a machine
// without a counter) through SetPerformanceCounterForTesting.

#include <cstdint>

namespace orvia {

// A 64-bit counter value as a double: high word x 4294967296 + low word, the
// low word taken unsigned.
double CounterToDouble(uint64_t value);

// The current counter value in ticks; 0 when the clock cannot be read.
double ReadPerformanceCounter();
// Counter ticks per second; 0 when the system has no usable counter.
double PerformanceCounterFrequency();

// Replaces the counter and its frequency (nullptr restores the system clock).
// For tests only; not thread-safe against concurrent timer use.
using CounterReader = double (*)();
void SetPerformanceCounterForTesting(CounterReader now, CounterReader frequency);


} // namespace orvia
