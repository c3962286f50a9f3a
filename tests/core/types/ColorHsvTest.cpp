// Packed colours to hue, saturation and value and back, and a colour's
// brightness changed with its hue and saturation kept.

#include "core/types/ColorHsv.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorHsv, ColoursToHueSaturationAndValue)
{
    struct Case
    {
        uint32_t color;
        int32_t hue, saturation, value;
    };
    const Case cases[] = {
        {0x0000FF, 0, 100, 100},   // red
        {0xFF0000, 240, 100, 100}, // blue
        {0x00FF00, 120, 100, 100}, // green
        {0x808080, 0, 0, 50},      // mid grey
        {0x000000, 0, 0, 0},
        {0xFF00FF, 300, 100, 100}, // magenta: red above green, blue above green
    };
    for (const Case& c : cases) {
        int32_t h = -1, s = -1, v = -1;
        orvia::RGBToHSV(c.color, &h, &s, &v);
        EXPECT_EQ(h, c.hue) << std::hex << c.color;
        EXPECT_EQ(s, c.saturation) << std::hex << c.color;
        EXPECT_EQ(v, c.value) << std::hex << c.color;
    }
}

TEST(ColorHsv, HueSaturationAndValueToColours)
{
    EXPECT_EQ(orvia::HSVToRGB(0, 100, 100), 0x0000FFu);
    EXPECT_EQ(orvia::HSVToRGB(240, 100, 100), 0xFF0000u);
    EXPECT_EQ(orvia::HSVToRGB(360, 100, 100), orvia::HSVToRGB(0, 100, 100));
    EXPECT_EQ(orvia::HSVToRGB(361, 100, 100), 0u) << "a hue above 360 is black";
    EXPECT_EQ(orvia::HSVToRGB(-1, 100, 100), 0u);
    EXPECT_EQ(orvia::HSVToRGB(77, 0, 50), 0x7F7F7Fu) << "no saturation: a grey";
}

TEST(ColorHsv, SetColorValueKeepsHueAndSaturation)
{
    const uint32_t orange = orvia::HSVToRGB(30, 80, 90);
    const uint32_t darker = orvia::SetColorValue(orange, 40);
    int32_t h = 0, s = 0, v = 0;
    orvia::RGBToHSV(darker, &h, &s, &v);
    EXPECT_NEAR(h, 30, 1);
    EXPECT_NEAR(s, 80, 1);
    EXPECT_EQ(v, 40);
}

} // namespace
