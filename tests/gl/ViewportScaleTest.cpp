#include "gl/Rounding.h"
#include "gl/ViewportScale.h"
#include "gl/VideoStandards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RoundingTest, RoundToIntHalvesAwayFromZero)
{
    struct Case
    {
        double value;
        int expected;
    };
    const Case cases[] = {
        {0.0, 0}, {2.4999, 2}, {2.5, 3}, {-2.5, -3}, {-2.4999, -2}, {7.0, 7},
        {1e12, std::numeric_limits<int>::max()}, {-1e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(RoundingTest, RoundToDecimals)
{
    struct Case
    {
        double value;
        int places;
        double expected;
    };
    const Case cases[] = {
        {1.23456789, 4, 1.2346}, {1.23454, 4, 1.2345}, {-1.23456789, 4, -1.2346},
        {2.5, 0, 3.0}, {-2.5, 0, -3.0}, {0.88889, 4, 0.8889}, {110.6, 4, 110.6},
        {1e300, 5, 1e300}, // too large to carry decimals: unchanged
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.value, c.places), c.expected) << c.value << ", " << c.places;
    EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), 2)));
}

TEST(RoundingTest, EqualAtDecimalsComparesTheRoundedValues)
{
    struct Case
    {
        double a;
        double b;
        int places;
        bool equal;
    };
    const Case cases[] = {
        {1.234, 1.2349, 2, true},  {1.234, 1.235, 2, false}, {0.125, 0.13, 2, true},
        {-0.125, -0.13, 2, true},  {-0.125, 0.125, 2, false}, {2.5, 3.4, 0, true},
        {2.4, 2.5, 0, false},      {1e300, 1e300, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualAtDecimals(c.a, c.b, c.places), c.equal) << c.a << " " << c.b << " at " << c.places;
}

TEST(ViewportScaleTest, ScaleFollowsTheRectangle)
{
    const CViewportScale twice = CViewportScale::ForRect(PAL601, 1440, 1152);
    EXPECT_EQ(twice.ScaleX(), 2.0);
    EXPECT_EQ(twice.ScaleY(), 2.0);
    const CViewportScale none = CViewportScale::ForRect(CS(0, 0, 1, 1, 0, 0, 25.0f), 100, 100);
    EXPECT_EQ(none.ScaleX(), 0.0);
    EXPECT_EQ(none.ScaleY(), 0.0);
}

TEST(ViewportScaleTest, ScaledTruncatesThePositionAndRoundsSizesUp)
{
    struct Case
    {
        double sx, sy;
        int x, y, width, height;
        CViewportScale::Viewport expected;
        float outWidth, outHeight;
    };
    const Case cases[] = {
        {2, 2, 0, 0, 720, 576, {true, 0, 0, 1440, 1152}, 1440, 1152},
        {0.5, 0.5, 3, 5, 101, 51, {true, 1, 2, 51, 26}, 50.5f, 25.5f},
        {0.5, 0.5, -3, -5, 10, 10, {true, -1, -2, 5, 5}, 5, 5},
        {1, 1, 0, 0, 0, 10, {false, 0, 0, 0, 10}, 0, 10},
        {0, 0, 0, 0, 720, 576, {false, 0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " " << c.x << " " << c.width);
        float out[3] = {-1, -1, -1};
        const CViewportScale::Viewport v = CViewportScale(c.sx, c.sy).Scaled(out, c.x, c.y, c.width, c.height);
        EXPECT_EQ(v.apply, c.expected.apply);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
        EXPECT_FLOAT_EQ(out[0], c.outWidth);
        EXPECT_FLOAT_EQ(out[1], c.outHeight);
        EXPECT_EQ(out[2], 0.0f);
    }
}

TEST(ViewportScaleTest, ScaledRoundedRoundsHalvesAwayFromZero)
{
    struct Case
    {
        double sx, sy;
        float x, y, width, height;
        CViewportScale::Viewport expected;
    };
    const Case cases[] = {
        {1, 1, 10.5f, 20.4f, 100.5f, 50.49f, {true, 11, 20, 101, 50}},
        {0.5, 0.5, -5, 3, 9, 9, {true, -3, 2, 5, 5}}, // -2.5 -> -3, 1.5 -> 2, 4.5 -> 5
        {1, 1, 0, 0, 0.4f, 10, {false, 0, 0, 0, 10}},
        {1, 1, 0, 0, std::numeric_limits<float>::infinity(), 10, {false, 0, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.width);
        float out[3];
        const float xy[2] = {c.x, c.y};
        const float size[2] = {c.width, c.height};
        const CViewportScale::Viewport v = CViewportScale(c.sx, c.sy).ScaledRounded(out, xy, size);
        EXPECT_EQ(v.apply, c.expected.apply);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
        EXPECT_FLOAT_EQ(out[0], static_cast<float>(c.width * c.sx));
    }
}

TEST(ViewportScaleTest, ScaledRectCoversEveryPixelTouched)
{
    struct Case
    {
        double sx, sy;
        double x, y, width, height;
        int windowHeight;
        CViewportScale::Viewport expected;
        int rect[4]; // left, top, right, bottom, top-down
    };
    const Case cases[] = {
        // ceil(110.6) - 10 = 101
        {1, 1, 10.4, 0, 100.2, 50, 576, {true, 10, 0, 101, 50}, {10, 526, 111, 576}},
        {2, 2, 10.25, 20.25, 100, 50, 1152, {true, 20, 40, 201, 101}, {20, 1011, 221, 1112}},
        // 0.33333 * 3 rounds to 1.0000 at 4 places: no extra pixel
        {3, 3, 0.33333333, 0, 1, 1, 100, {true, 1, 0, 3, 3}, {1, 97, 4, 100}},
        {1, 1, 5, 5, 0, 10, 100, {false, 5, 5, 0, 10}, {5, 85, 5, 95}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.width << " at " << c.sx);
        double x = c.x, y = c.y, width = c.width, height = c.height;
        int rect[4] = {};
        const CViewportScale::Viewport v =
            CViewportScale(c.sx, c.sy).ScaledRect(rect, x, y, width, height, c.windowHeight);
        EXPECT_EQ(v.apply, c.expected.apply);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(rect[k], c.rect[k]) << k;
        EXPECT_DOUBLE_EQ(x, RoundToDecimals(c.x * c.sx, 4)); // the values are scaled in place
    }
}

} // namespace
