#pragma once

// The coordinate selectors shared by CSVector and CVector.
//
// Each comparison is written so that a tie, and any comparison with a NaN,
// counts as true and selects the later component: "a >= b" is !(a < b) and
// "a <= b" is !(a > b).

#include <cmath>

namespace orvia::detail {

template <typename T>
constexpr bool AtLeast(T a, T b)
{
    return !(a < b);
}

template <typename T>
constexpr bool AtMost(T a, T b)
{
    return !(a > b);
}

// The largest absolute component (the absolute value, not the signed one).
template <typename T>
T DominantCoordinate(T x, T y, T z)
{
    const T a = std::fabs(x);
    const T b = std::fabs(y);
    const T c = std::fabs(z);
    const T m = AtLeast(b, a) ? b : a;
    return AtLeast(c, m) ? c : m;
}

template <typename T>
int DominantCoordinateIndex(T x, T y, T z)
{
    const T a = std::fabs(x);
    const T b = std::fabs(y);
    const T c = std::fabs(z);
    if (AtLeast(b, a))
        return AtLeast(c, b) ? 2 : 1;
    return AtLeast(c, a) ? 2 : 0;
}

template <typename T>
int MaximumCoordinateIndex(T x, T y, T z)
{
    if (AtLeast(y, x))
        return AtLeast(z, y) ? 2 : 1;
    return AtLeast(z, x) ? 2 : 0;
}

template <typename T>
int MinimumCoordinateIndex(T x, T y, T z)
{
    if (AtMost(y, x))
        return AtMost(z, y) ? 2 : 1;
    return AtMost(z, x) ? 2 : 0;
}

template <typename T>
T SelectCoordinate(int index, T x, T y, T z)
{
    return index == 0 ? x : (index == 1 ? y : z);
}

} // namespace orvia::detail
