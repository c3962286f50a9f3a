// Hue, saturation and lightness on the colour picker's 0..240 scale.

#include "core/types/ColorHls240.h"

#include <gtest/gtest.h>

namespace {

struct HlsCase
{
    int red, green, blue;
    int hue, lightness, saturation;
};

TEST(ColorHls240, PrimariesGreysAndMixes)
{
    const HlsCase cases[] = {
        {255, 0, 0, 0, 120, 240},      // red
        {255, 255, 0, 40, 120, 240},   // yellow
        {0, 255, 0, 80, 120, 240},     // green
        {0, 255, 255, 120, 120, 240},  // cyan
        {0, 0, 255, 160, 120, 240},    // blue
        {255, 0, 255, 200, 120, 240},  // magenta
        {128, 128, 128, 160, 120, 0},  // grey: hue 160, no saturation
        {0, 0, 0, 160, 0, 0},          // black
        {255, 255, 255, 160, 240, 0},  // white
        {255, 128, 128, 0, 180, 240},  // light red: the upper half's divisor
        {64, 32, 32, 0, 45, 80},       // dark red: the lower half's divisor
    };
    for (const HlsCase& c : cases) {
        const orvia::Hls240 hls = orvia::RGBToHLS240(c.red, c.green, c.blue);
        EXPECT_EQ(hls.hue, c.hue) << c.red << "," << c.green << "," << c.blue;
        EXPECT_EQ(hls.lightness, c.lightness) << c.red << "," << c.green << "," << c.blue;
        EXPECT_EQ(hls.saturation, c.saturation) << c.red << "," << c.green << "," << c.blue;
    }
}

} // namespace
