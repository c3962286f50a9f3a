#pragma once

// Where an output window draws a frame: the largest rectangle of the frame's
// aspect that fits the client area, centred (offsets truncated), with bars on
// the two sides that are left over.

#include <cstdint>

namespace orvia {

struct LetterboxRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const LetterboxRect&) const = default;
};

// An empty rectangle for an empty client area or frame.
LetterboxRect FitLetterbox(int32_t clientWidth, int32_t clientHeight, int32_t frameWidth, int32_t frameHeight);

} // namespace orvia
