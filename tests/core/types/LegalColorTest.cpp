// The NTSC and PAL legal-colour tables, the hot test and its fix, and the
// packed colour's float components.

#include "core/types/ColorFloats.h"
#include "core/types/LegalColor.h"

#include <gtest/gtest.h>

namespace {

using orvia::CLegalColorTables;

TEST(LegalColor, LimitsOfBothStandards)
{
    const CLegalColorTables ntsc(CLegalColorTables::kNtsc);
    const CLegalColorTables pal(CLegalColorTables::kPal);
    EXPECT_EQ(ntsc.ChromaLimitSquared(), 19607184) << "4428 squared";
    EXPECT_EQ(pal.ChromaLimitSquared(), 16777216) << "4096 squared";
    EXPECT_EQ(ntsc.CompositeLimit(), 8192);
    EXPECT_EQ(pal.CompositeLimit(), 8192);
    // Entries round k x v / 255 x 8192, a negative one toward zero.
    EXPECT_EQ(ntsc.Entry(0, 0, 255), 2449) << "0.2989 x 8192";
    EXPECT_EQ(ntsc.Entry(1, 1, 255), -2244) << "-0.2741 x 8192 = -2245.4, + 0.5 cut toward zero";
    EXPECT_EQ(pal.Entry(1, 2, 0), 0);
}

struct HotCase
{
    int red, green, blue;
    int ntscHot, palHot;
};

TEST(LegalColor, HotColoursOfEachStandard)
{
    const HotCase cases[] = {
        {255, 0, 0, 1, 1},       // full red
        {255, 255, 255, 0, 0},   // white is never hot
        {0, 0, 0, 0, 0},         // black
        {128, 128, 128, 0, 0},   // greys have no chroma
        {255, 255, 0, 1, 1},     // yellow passes the composite limit
        {0, 0, 191, 0, 0},       // a dark blue
    };
    const CLegalColorTables ntsc(CLegalColorTables::kNtsc);
    const CLegalColorTables pal(CLegalColorTables::kPal);
    for (const HotCase& c : cases) {
        EXPECT_EQ(ntsc.IsHotColor(c.red, c.green, c.blue), c.ntscHot) << c.red << "," << c.green << "," << c.blue;
        EXPECT_EQ(pal.IsHotColor(c.red, c.green, c.blue), c.palHot) << c.red << "," << c.green << "," << c.blue;
    }
}

TEST(LegalColor, AFixedColourIsNoLongerHot)
{
    for (CLegalColorTables::Standard standard : {CLegalColorTables::kNtsc, CLegalColorTables::kPal}) {
        const CLegalColorTables tables(standard);
        for (const auto& rgb : {std::array<int, 3>{255, 0, 0}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}}) {
            ASSERT_EQ(tables.IsHotColor(rgb[0], rgb[1], rgb[2]), 1);
            const uint32_t fixed = tables.FixHotColor(rgb[0], rgb[1], rgb[2]);
            const int red = static_cast<int>(fixed & 0xFF);
            const int green = static_cast<int>((fixed >> 8) & 0xFF);
            const int blue = static_cast<int>((fixed >> 16) & 0xFF);
            EXPECT_EQ(tables.IsHotColor(red, green, blue), 0) << standard << ": " << red << "," << green << "," << blue;
            EXPECT_LE(red, rgb[0]);
            EXPECT_LE(green, rgb[1]);
        }
    }
}

TEST(LegalColor, PackedColoursAndFloatComponents)
{
    EXPECT_EQ(orvia::ColorFromFloats(1.0f, 0.5f, 0.0f), 0x007FFFu) << "0.5 x 255 = 127.5, truncated";
    const float rgb[3] = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(orvia::ColorFromFloats(rgb), 0xFF0000u);
    float out[3] = {};
    EXPECT_EQ(orvia::ColorToFloats(0x804020u, out), 0x80u) << "the blue byte";
    EXPECT_FLOAT_EQ(out[0], 32.0f / 255.0f);
    EXPECT_FLOAT_EQ(out[2], 128.0f / 255.0f);
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    orvia::ColorToFloats(0x00FF00u, red, green, blue);
    EXPECT_FLOAT_EQ(green, 1.0f);
    EXPECT_FLOAT_EQ(red, 0.0f);
}

} // namespace
