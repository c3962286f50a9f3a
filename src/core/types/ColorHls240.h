#pragma once

// Hue, saturation and lightness on the 0..240 scale of the colour picker:
// hue in six sextants of 40 (red 0, yellow 40, green 80, cyan 120, blue 160,
// magenta 200; a full turn is 240), saturation and lightness 0 to 240; a
// grey gives hue 160 and saturation 0. Both directions round every step as
// the picker's edits, field and bar show them (trunc(x + 0.5)), so a round
// trip is lossy for greys: (128, 128, 128) gives lightness 120, which comes
// back as (127, 127, 127).

#include <cstdint>

namespace orvia {

struct Hls240
{
    int32_t hue = 0;
    int32_t lightness = 0;
    int32_t saturation = 0;
};

struct Rgb255
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// From red, green and blue in 0..255.
Hls240 RGBToHLS240(int32_t red, int32_t green, int32_t blue);
// To red, green and blue in 0..255 from hue 0..239, saturation and
// lightness 0..240.
Rgb255 HslToRgb(int32_t hue, int32_t saturation, int32_t lightness);

} // namespace orvia
