#include "gl/Rounding.h"

#include <cmath>
#include <limits>

namespace {

// Adds or subtracts one half, then truncates toward zero.
double RoundHalfAway(double value)
{
    return std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
}

} // namespace

int RoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = RoundHalfAway(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

double RoundToDecimals(double value, int places)
{
    const double scale = std::pow(10.0, places);
    const double scaled = value * scale;
    // Past 2^52 a double has no fraction left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return value;
    return RoundHalfAway(scaled) / scale;
}

bool EqualAtDecimals(double a, double b, int places)
{
    return RoundToDecimals(a, places) == RoundToDecimals(b, places);
}
