#pragma once

// TimeCodeValue: a time code as a frame count at a whole frame rate, with a
// flag word that is kept unchanged for its callers. Hours are not wrapped at
// 24. FormatTimeCode writes it as "HH:MM:SS:FF", or in the short form
// without the leading zero parts ("MM:SS:FF", "SS:FF", "0:FF").
//
// A rate below 1 has no seconds: every part but the frames is 0 and the
// frames are the whole count.

#include <cstdint>
#include <string>

namespace orvia {

struct TimeCodeValue
{
    int32_t flag = 0;
    int32_t rate = 0;  // whole frames per second
    int32_t total = 0; // frames

    int32_t GetHours() const;
    int32_t GetMinutes() const;
    int32_t GetSeconds() const;
    int32_t GetFrames() const;
};

// total = ((hours x 60 + minutes) x 60 + seconds) x rate + frames.
TimeCodeValue TimeCodeToFrames(int32_t frames, int32_t seconds, int32_t minutes, int32_t hours, int32_t flag,
                               int32_t rate);
// The rate as frames per second, rounded to whole frames (29.97 gives 30).
TimeCodeValue TimeCodeToFrames(int32_t frames, int32_t seconds, int32_t minutes, int32_t hours, int32_t flag,
                               float framesPerSecond);
int32_t WholeFrameRate(float framesPerSecond);
std::string FormatTimeCode(const TimeCodeValue& value, bool shortForm);

} // namespace orvia
