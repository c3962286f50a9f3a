#pragma once

// The speed scale of animated text: eleven rates for the speed numbers 0
// to 10 (0, 0.25, 0.5, 1, 2, 4, 8, 12, 16, 20, 24). Text windows, 3D
// templates and the RTF reader turn a stored speed number into a rate with
// it.

#include <cstdint>

namespace orvia {

constexpr int32_t kLeastSpeedNumber = 0;
constexpr int32_t kGreatestSpeedNumber = 10;

// The rate of `speed` clamped to 0 to 10 (a fraction counts as its whole part).
double SpeedNumberToRate(double speed);

} // namespace orvia
