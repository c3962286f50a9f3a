#pragma once

// Times of the FBX scene layer: 46186158000 units a second, turned into
// frames at a rate by truncation toward zero, as the files count them.

#include <cmath>
#include <cstdint>

namespace orvia::fbx {

constexpr int64_t kTimeUnitsPerSecond = 46186158000LL;
// The rate of a scene whose file names none.
constexpr double kDefaultFrameRate = 30.0;

inline int64_t TimeFromSeconds(double seconds)
{
    return static_cast<int64_t>(std::llround(seconds * static_cast<double>(kTimeUnitsPerSecond)));
}

inline double SecondsFromTime(int64_t time)
{
    return static_cast<double>(time) / static_cast<double>(kTimeUnitsPerSecond);
}

// The whole frame of a time at a rate, truncated toward zero.
inline int32_t FrameFromTime(int64_t time, double rate)
{
    const double frame = std::trunc(static_cast<double>(time) * rate / static_cast<double>(kTimeUnitsPerSecond));
    if (!(frame > -2147483648.0)) {
        return INT32_MIN;
    }
    return frame < 2147483647.0 ? static_cast<int32_t>(frame) : INT32_MAX;
}

// The time of a whole frame at a rate.
inline int64_t TimeFromFrame(int64_t frame, double rate)
{
    if (!(rate > 0.0)) {
        return 0;
    }
    return static_cast<int64_t>(std::llround(static_cast<double>(frame) * static_cast<double>(kTimeUnitsPerSecond) / rate));
}

} // namespace orvia::fbx
