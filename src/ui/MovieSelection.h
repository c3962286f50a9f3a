#pragma once

// The trim of a movie as the "Media Properties" dialog checks it before it
// closes: the first, last and loop-to frames against the movie's frame
// count, and the length of the selection against the longest a movie may
// play on an output that limits movie height (30 seconds of the movie).

#include <QString>

#include <cstdint>

namespace orvia::ui {

struct MovieSelection
{
    static constexpr double kLongestSeconds = 30.0;

    int32_t first = 0;
    int32_t last = 0;
    int32_t loopTo = 0;
    bool loop = false;

    // The first complaint about the frames, empty when they are valid.
    QString CheckFrames(int32_t frameCount) const;
    // last - first, or with loop the larger of that and last - loop-to.
    int32_t Length() const;
    // The longest selection: 30 seconds of the movie's frames.
    static int32_t Longest(double movieRate);
    // When the selection is longer than the limit: the message that says so,
    // after the selection is cut to the limit from the first frame (and the
    // loop-to frame moved up with loop). Empty, and nothing changed, within it.
    QString LimitLength(double movieRate);
};

// The frames of an audio-only file: its sound in output frames.
int32_t AudioOnlyFrameCount(double outputFrameRate, int64_t samples, int32_t sampleRate);
// The field-rendering mode a movie file's XMP metadata gives (its video field
// order: upper first 1, lower first 2, progressive 0); -1 when it says none.
int32_t FieldModeFromXmp(const QString& path);

} // namespace orvia::ui
