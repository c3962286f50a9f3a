#include "text/animation/SpeedScale.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace orvia {

namespace {

constexpr std::array<double, 11> kSpeedScaleRates = {0.0, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 12.0, 16.0, 20.0, 24.0};

} // namespace

double SpeedNumberToRate(double speed)
{
    // NaN compares false everywhere: it takes the slowest rate.
    if (!(speed > kLeastSpeedNumber))
        return kSpeedScaleRates.front();
    const double clamped = std::min(speed, static_cast<double>(kGreatestSpeedNumber));
    return kSpeedScaleRates[static_cast<std::size_t>(clamped)];
}

} // namespace orvia
