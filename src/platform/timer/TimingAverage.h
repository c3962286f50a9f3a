#pragma once

// The averaging record of the named timing averages: how many intervals were
// added and their total in seconds.

#include <cstdint>

namespace orvia {

struct TimingAverage
{
    int32_t count = 0;
    double total = 0.0;

    // Total divided by count; 0 while nothing has been added (rather than the
    // NaN a plain division would give).
    double Average() const { return count != 0 ? total / count : 0.0; }
};

} // namespace orvia
