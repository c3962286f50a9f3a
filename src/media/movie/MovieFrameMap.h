#pragma once

// CMovieFrameMap: how a movie's frames follow the frames of the output it
// plays on, shared by the movie manager (pictures and sound drawn with the
// movie) and the output's audio clips (a movie's sound played on its own).
// A movie of another rate than the output's (more than 0.01 apart) is
// scaled by movie rate / output rate; sound positions count output frames,
// so a movie with pictures has its in, out and loop-to points converted
// into output frames for its sound. Past the out point a looping movie
// starts again at the loop-to frame; one that does not loop stays at its
// out point.

#include <cstdint>

namespace orvia {

class CMovieFrameMap
{
public:
    static constexpr double kRateTolerance = 0.01;

    struct Range
    {
        int64_t inPoint = 0;
        int64_t outPoint = 0;
        int64_t loopTo = 0;
        bool loop = false;
    };

    // Movie frames per output frame: 1 for rates within the tolerance or an
    // unknown movie rate.
    static double RatioOf(float movieRate, float outputRate);
    // The range in output frames (in, out and loop-to each rounded).
    static Range InOutputFrames(const Range& range, double ratio);
    // Frame `frame` from the range's start mapped into the range: looped, or
    // held at the out point; never below 0.
    static int32_t MapIntoRange(int64_t frame, const Range& range);
    // Whether `frame` from the range's start lies past the out point.
    static bool IsPastOutPoint(int64_t frame, const Range& range) { return frame + range.inPoint > range.outPoint; }
};

} // namespace orvia
