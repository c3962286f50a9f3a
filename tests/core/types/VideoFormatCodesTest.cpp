// The video format codes: the SD and HD sets, their frame rates and line
// widths, over every code the boards know and a few they do not.

#include "core/types/VideoFormatCodes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct FormatCodeCase
{
    int32_t code;
    bool sd;
    bool is1080;
    bool is720;
    double rate;
    int32_t width;
};

constexpr double kCodesFilm = 24000.0 / 1001.0;
constexpr double kCodesNtsc = 30000.0 / 1001.0;
constexpr double kCodesNtscField = 60000.0 / 1001.0;

constexpr std::array<FormatCodeCase, 28> kFormatCodeCases = {{
    {523, true, false, false, kCodesFilm, 720},
    {524, true, false, false, 24, 720},
    {525, true, false, false, kCodesNtsc, 720},
    {529, true, false, false, kCodesNtsc, 720},
    {624, true, false, false, 24, 720},
    {625, true, false, false, 25, 720},
    {626, true, false, false, 25, 720},
    {150, false, true, false, 25, 1920},
    {159, false, true, false, kCodesNtsc, 1920},
    {160, false, true, false, 30, 1920},
    {223, false, true, false, kCodesFilm, 1920},
    {224, false, true, false, 24, 1920},
    {225, false, true, false, 25, 1920},
    {229, false, true, false, kCodesNtsc, 1920},
    {230, false, true, false, 30, 1920},
    {323, false, false, true, kCodesFilm, 1280},
    {324, false, false, true, 24, 1280},
    {325, false, false, true, 25, 1280},
    {329, false, false, true, kCodesNtsc, 1280},
    {330, false, false, true, 30, 1280},
    {350, false, false, true, 50, 1280},
    {359, false, false, true, kCodesNtscField, 1280},
    {360, false, false, true, 60, 1280},
    // Not codes of any board.
    {627, false, false, false, 0.0, 0},
    {0, false, false, false, 0.0, 0},
    {-525, false, false, false, 0.0, 0},
    {226, false, false, false, 0.0, 0},
    {530, false, false, false, 0.0, 0},
}};

TEST(VideoFormatCodes, EveryCodeAnswersItsSetRateAndWidth)
{
    for (const FormatCodeCase& c : kFormatCodeCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(orvia::IsSDFormatCode(c.code), c.sd);
        EXPECT_EQ(orvia::Is1080Format(c.code), c.is1080);
        EXPECT_EQ(orvia::Is720Format(c.code), c.is720);
        EXPECT_EQ(orvia::IsHDFormatCode(c.code), c.is1080 || c.is720);
        EXPECT_DOUBLE_EQ(orvia::FormatCodeFrameRate(c.code), c.rate);
        EXPECT_EQ(orvia::FormatCodeLineWidth(c.code), c.width);
    }
}

TEST(VideoFormatCodes, NtscRatesAreTheExactFractions)
{
    EXPECT_EQ(orvia::FormatCodeFrameRate(529), 29.97002997002997);
    EXPECT_EQ(orvia::FormatCodeFrameRate(359), 59.94005994005994);
    EXPECT_EQ(orvia::FormatCodeFrameRate(223), 23.976023976023978);
}

TEST(VideoFormatCodes, TheSdFormatsAreNotHdAndTheHdOnesNotSd)
{
    EXPECT_FALSE(orvia::IsHDFormatCode(525));
    EXPECT_TRUE(orvia::IsHDFormatCode(223));
    EXPECT_TRUE(orvia::IsHDFormatCode(350));
    EXPECT_FALSE(orvia::IsSDFormatCode(350));
}

} // namespace
