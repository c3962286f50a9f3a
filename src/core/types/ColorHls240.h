#pragma once

// Hue, saturation and lightness on the 0..240 scale of the colour picker:
// hue in six sextants of 40 (red 0, yellow 40, green 80, cyan 120, blue 160,
// magenta 200); a grey gives hue 160 and saturation 0.

#include <cstdint>

namespace orvia {

struct Hls240
{
    int32_t hue = 0;
    int32_t lightness = 0;
    int32_t saturation = 0;
};

// From red, green and blue in 0..255.
Hls240 RGBToHLS240(int32_t red, int32_t green, int32_t blue);

} // namespace orvia
