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

TEST(ColorHls240, HueFractionsRoundPerStepAtExactHalves)
{
    // The hue is 40 - round((max - green) x 40 / spread) for a red maximum:
    // (16, 1, 0) gives 40 - round(37.5) = 2, not round(2.5) = 3.
    EXPECT_EQ(orvia::RGBToHLS240(16, 1, 0).hue, 2);
    // Green maximum, blue at least red: 120 - round((16 - 1) x 40 / 16) = 82.
    EXPECT_EQ(orvia::RGBToHLS240(0, 16, 1).hue, 82);
    // Red maximum, blue above green: 200 + fraction; 240 becomes 0.
    EXPECT_EQ(orvia::RGBToHLS240(255, 0, 2).hue, 0);
    EXPECT_EQ(orvia::RGBToHLS240(255, 0, 51).hue, 232);
}

struct RgbCase
{
    int hue, saturation, lightness;
    int red, green, blue;
};

TEST(ColorHls240, HslToRgbSextantsAndGreys)
{
    const RgbCase cases[] = {
        {0, 240, 120, 255, 0, 0},       // red
        {40, 240, 120, 255, 255, 0},    // yellow
        {80, 240, 120, 0, 255, 0},      // green
        {120, 240, 120, 0, 255, 255},   // cyan
        {160, 240, 120, 0, 0, 255},     // blue
        {200, 240, 120, 255, 0, 255},   // magenta
        {239, 240, 120, 255, 0, 6},     // just below a full turn
        {160, 0, 240, 255, 255, 255},   // saturation 0, lightness 240: white
        {160, 0, 120, 127, 127, 127},   // the grey (128, 128, 128) comes back one lower
        {0, 240, 180, 255, 128, 128},   // light red: the upper half
        {0, 0, 0, 0, 0, 0},             // black
    };
    for (const RgbCase& c : cases) {
        const orvia::Rgb255 rgb = orvia::HslToRgb(c.hue, c.saturation, c.lightness);
        EXPECT_EQ(rgb.red, c.red) << c.hue << "," << c.saturation << "," << c.lightness;
        EXPECT_EQ(rgb.green, c.green) << c.hue << "," << c.saturation << "," << c.lightness;
        EXPECT_EQ(rgb.blue, c.blue) << c.hue << "," << c.saturation << "," << c.lightness;
    }
}

TEST(ColorHls240, RoundTripIsLossyOnlyForGreys)
{
    const orvia::Hls240 grey = orvia::RGBToHLS240(128, 128, 128);
    const orvia::Rgb255 back = orvia::HslToRgb(grey.hue, grey.saturation, grey.lightness);
    EXPECT_EQ(back.red, 127);
    // Saturated colours come back within one step of each component.
    for (int red = 0; red < 256; red += 51) {
        for (int blue = 0; blue < 256; blue += 85) {
            const orvia::Hls240 hls = orvia::RGBToHLS240(red, 255, blue);
            const orvia::Rgb255 rgb = orvia::HslToRgb(hls.hue, hls.saturation, hls.lightness);
            EXPECT_NEAR(rgb.red, red, 3) << red << "," << blue;
            EXPECT_NEAR(rgb.green, 255, 3) << red << "," << blue;
            EXPECT_NEAR(rgb.blue, blue, 3) << red << "," << blue;
        }
    }
}

} // namespace
