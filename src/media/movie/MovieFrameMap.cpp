#include "media/movie/MovieFrameMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvia {

namespace {

int64_t RoundToFrame(double value)
{
    return static_cast<int64_t>(std::llround(value));
}

} // namespace

double CMovieFrameMap::RatioOf(float movieRate, float outputRate)
{
    if (movieRate > 0.0f && std::fabs(outputRate - movieRate) > kRateTolerance)
        return static_cast<double>(movieRate) / outputRate;
    return 1.0;
}

CMovieFrameMap::Range CMovieFrameMap::InOutputFrames(const Range& range, double ratio)
{
    Range converted = range;
    const double scale = 1.0 / ratio;
    converted.inPoint = RoundToFrame(static_cast<double>(range.inPoint) * scale);
    converted.outPoint = RoundToFrame(static_cast<double>(range.outPoint) * scale);
    converted.loopTo = RoundToFrame(static_cast<double>(range.loopTo) * scale);
    return converted;
}

int32_t CMovieFrameMap::MapIntoRange(int64_t frame, const Range& range)
{
    int64_t p = frame + range.inPoint;
    if (p > range.outPoint) {
        if (range.loop) {
            const int64_t length = range.outPoint - range.loopTo + 1;
            p = range.loopTo + (length > 0 ? (frame - range.outPoint + range.inPoint - 1) % length : 0);
        } else {
            p = range.outPoint;
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(p, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace orvia
