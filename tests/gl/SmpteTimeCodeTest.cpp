#include "gl/SmpteTimeCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr float kNtsc = 29.97f;
constexpr uint32_t kDropBit = 1u << 30;
// Every flag bit: 6, 7, 15, 23, 30, 31.
constexpr uint32_t kAllFlags = 0xC08080C0u;

TEST(SmpteTimeCodeTest, OneHourTwoMinutesAtNtscNonDrop)
{
    const CSmpteTimeCode tc(1, 2, 3, 4, kNtsc);
    EXPECT_EQ(tc.Long(), 0x01020304u);
    EXPECT_EQ(tc.TotalFrames(), 111694); // 4 + ((60 + 2) * 60 + 3) * 30
    EXPECT_FALSE(tc.UseDropFrame());

    const CSmpteTimeCode back(int32_t{111694}, kNtsc);
    EXPECT_EQ(back.Long(), 0x01020304u);
    EXPECT_EQ(back.Hours(), 1);
    EXPECT_EQ(back.Minutes(), 2);
    EXPECT_EQ(back.Seconds(), 3);
    EXPECT_EQ(back.Frames(), 4);
}

TEST(SmpteTimeCodeTest, DropFrameFlagIsCarriedButNeverApplied)
{
    const CSmpteTimeCode drop(0x01020304u | kDropBit, kNtsc);
    EXPECT_TRUE(drop.UseDropFrame());
    EXPECT_EQ(drop.Naive(), 0x01020304u);
    EXPECT_EQ(drop.TotalFrames(), 111694); // no dropped frame numbers
    EXPECT_TRUE(drop.Bits().DropFrame());

    // The same bit at 25 frames: the flag follows the word, the count the rate.
    const CSmpteTimeCode pal(0x01020304u | kDropBit, 25.0f);
    EXPECT_TRUE(pal.UseDropFrame());
    EXPECT_EQ(pal.TotalFrames(), 4 + ((60 + 2) * 60 + 3) * 25);

    // Setting the word or the count leaves the member alone.
    CSmpteTimeCode tc(kNtsc);
    tc.UseDropFrame(true);
    tc.Long(0x00000001u);
    tc.TotalFrames(100);
    EXPECT_TRUE(tc.UseDropFrame());
    CSmpteTimeCode copy(kNtsc);
    copy = tc;
    EXPECT_TRUE(copy.UseDropFrame());
    EXPECT_EQ(copy.Long(), tc.Long());
    EXPECT_EQ(copy.FPS(), kNtsc);
}

TEST(SmpteTimeCodeTest, BcdPacking)
{
    struct Case { int32_t h, m, s, f; uint32_t word; int32_t hr, mr, sr, fr; };
    const Case cases[] = {
        {0, 0, 0, 0, 0x00000000u, 0, 0, 0, 0},
        {1, 2, 3, 4, 0x01020304u, 1, 2, 3, 4},
        {23, 59, 59, 29, 0x23595929u, 23, 59, 59, 29},
        {12, 34, 56, 12, 0x12345612u, 12, 34, 56, 12},
        {25, 0, 0, 0, 0x25000000u, 25, 0, 0, 0},   // hours are not wrapped by the setter
        {45, 0, 0, 0, 0x05000000u, 5, 0, 0, 0},    // tens digit modulo 4
        {0, 85, 0, 0, 0x00050000u, 0, 5, 0, 0},    // tens digit modulo 8
        {0, 0, 79, 0, 0x00007900u, 0, 0, 79, 0},
        {0, 0, 0, 45, 0x00000005u, 0, 0, 0, 5},    // tens digit modulo 4
        {-3, -1, -7, -2, 0x00000000u, 0, 0, 0, 0}, // negative values store 0
    };
    for (const Case& c : cases) {
        const CSmpteTimeCode tc(c.h, c.m, c.s, c.f, 30.0f);
        EXPECT_EQ(tc.Long(), c.word) << c.h << ":" << c.m << ":" << c.s << ":" << c.f;
        EXPECT_EQ(tc.Hours(), c.hr);
        EXPECT_EQ(tc.Minutes(), c.mr);
        EXPECT_EQ(tc.Seconds(), c.sr);
        EXPECT_EQ(tc.Frames(), c.fr);
    }
}

TEST(SmpteTimeCodeTest, FieldSettersKeepFlagBits)
{
    CSmpteTimeCode tc(kAllFlags, 25.0f);
    tc.Hours(12);
    tc.Minutes(34);
    tc.Seconds(56);
    tc.Frames(24);
    EXPECT_EQ(tc.Long(), kAllFlags | 0x12345624u);
    EXPECT_EQ(tc.Naive(), 0x12345624u);
    EXPECT_EQ(tc.Bits().Flags(), kAllFlags);
}

TEST(SmpteTimeCodeTest, RawDigitsAboveNineStillCount)
{
    // A word that is not proper BCD reads digit by digit.
    const CSmpteTimeCode tc(0x0F0F0F0Fu, 30.0f);
    EXPECT_EQ(tc.Hours(), 15);
    EXPECT_EQ(tc.Frames(), 15);
    EXPECT_EQ(tc.TotalFrames(), 15 + ((15 * 60 + 15) * 60 + 15) * 30);
}

TEST(SmpteTimeCodeTest, NominalRate)
{
    struct Case { float rate; int32_t nominal; };
    const Case cases[] = {
        {29.97f, 30}, {23.976f, 24}, {59.94f, 60}, {25.0f, 25}, {24.0f, 24},
        {0.5f, 1}, {0.49f, 0}, {0.0f, 0}, {-30.0f, 0}, {std::nanf(""), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSmpteTimeCode(c.rate).NominalRate(), c.nominal) << c.rate;
}

TEST(SmpteTimeCodeTest, FrameCountsMapOntoOneDay)
{
    struct Case { int32_t frames; float rate; uint32_t word; };
    const Case cases[] = {
        {0, 30.0f, 0x00000000u},
        {29, 30.0f, 0x00000029u},
        {30, 30.0f, 0x00000100u},
        {2592000 - 1, 30.0f, 0x23595929u}, // the last frame of the day
        {2592000, 30.0f, 0x00000000u},     // 24 hours wrap
        {2592000 + 31, 30.0f, 0x00000101u},
        {-1, 30.0f, 0x23595929u},          // counts back from midnight
        {-30, kNtsc, 0x23595900u},
        {-2592000, 30.0f, 0x00000000u},
        {-1, 25.0f, 0x23595924u},
        {90000, 25.0f, 0x01000000u},
        {std::numeric_limits<int32_t>::max(), 25.0f, 0x04554522u},
        {std::numeric_limits<int32_t>::min(), 25.0f, 0x19041402u},
    };
    for (const Case& c : cases) {
        const CSmpteTimeCode tc(c.frames, c.rate);
        EXPECT_EQ(tc.Long(), c.word) << c.frames << " at " << c.rate << ": " << std::hex << tc.Long();
    }
}

TEST(SmpteTimeCodeTest, BiasStepsAcrossMinutesAndMidnight)
{
    CSmpteTimeCode tc(0x00005929u | kAllFlags, kNtsc);
    tc.Bias(1);
    EXPECT_EQ(tc.Long(), 0x00010000u); // flag bits cleared
    tc.Bias(-1);
    EXPECT_EQ(tc.Long(), 0x00005929u);

    CSmpteTimeCode midnight(uint32_t{0}, kNtsc);
    midnight.Bias(-1);
    EXPECT_EQ(midnight.Long(), 0x23595929u);
    midnight.Bias(2);
    EXPECT_EQ(midnight.Long(), 0x00000001u);

    // A delta beyond 32 bits of the sum is still taken modulo the day.
    CSmpteTimeCode late(23, 59, 59, 29, 30.0f);
    late.Bias(std::numeric_limits<int32_t>::max());
    const int64_t expected = (int64_t{2591999} + std::numeric_limits<int32_t>::max()) % 2592000;
    EXPECT_EQ(late.TotalFrames(), expected);
}

TEST(SmpteTimeCodeTest, SubtractionUsesEachRate)
{
    const CSmpteTimeCode a(0, 0, 2, 0, 25.0f); // 50 frames
    const CSmpteTimeCode b(0, 0, 1, 0, 30.0f); // 30 frames
    EXPECT_EQ(a - b, 20);
    EXPECT_EQ(b - a, -20);
}

TEST(SmpteTimeCodeTest, RateBelowHalfHasNoNominalRate)
{
    CSmpteTimeCode tc(0x01020304u, 0.25f);
    EXPECT_EQ(tc.TotalFrames(), 4); // only the frames field counts
    tc.TotalFrames(1000);
    EXPECT_EQ(tc.Long(), 0u);
    tc.Long(0x01020304u);
    tc.Bias(5);
    EXPECT_EQ(tc.Long(), 0u);
}

TEST(SmpteTimeCodeTest, HugeRateSaturatesTheCount)
{
    const CSmpteTimeCode tc(0x23595929u, 1.0e9f);
    EXPECT_EQ(tc.TotalFrames(), std::numeric_limits<int32_t>::max());
}

TEST(SmpteTimeCodeTest, DefaultsAndBits)
{
    const CSmpteTimeCode tc;
    EXPECT_EQ(tc.FPS(), 29.97f);
    EXPECT_EQ(tc.Long(), 0u);
    EXPECT_FALSE(tc.UseDropFrame());

    const SmpteBits bits = CSmpteTimeCode(0x12345629u, 30.0f).Bits();
    EXPECT_EQ(bits.word, 0x12345629u);
    EXPECT_EQ(bits.HourTens(), 1u);
    EXPECT_EQ(bits.HourUnits(), 2u);
    EXPECT_EQ(bits.MinuteTens(), 3u);
    EXPECT_EQ(bits.MinuteUnits(), 4u);
    EXPECT_EQ(bits.SecondTens(), 5u);
    EXPECT_EQ(bits.SecondUnits(), 6u);
    EXPECT_EQ(bits.FrameTens(), 2u);
    EXPECT_EQ(bits.FrameUnits(), 9u);
}

} // namespace
