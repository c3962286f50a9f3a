#include "output/virtual/PaintedRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::CPaintedRows;
using PaintedSpan = CPaintedRows::RowSpan;

constexpr int32_t kPaintedWidth = 7;  // an odd row length: the word scan's tail
constexpr int32_t kPaintedHeight = 12;
constexpr size_t kPaintedStride = kPaintedWidth * 4;

std::vector<uint8_t> FrameWithRows(const std::vector<int32_t>& rows, size_t byteInRow)
{
    std::vector<uint8_t> pixels(kPaintedStride * kPaintedHeight, 0);
    for (int32_t row : rows)
        pixels[static_cast<size_t>(row) * kPaintedStride + byteInRow] = 1;
    return pixels;
}

TEST(PaintedRows, AScanFindsTheBandFromTheLowestToTheHighestPaintedRow)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> rows;
        size_t byteInRow;
        PaintedSpan expected;
    };
    const Case cases[] = {
        {"nothing painted", {}, 0, {0, 0}},
        {"the bottom row", {0}, 0, {0, 1}},
        {"the top row, its last byte", {kPaintedHeight - 1}, kPaintedStride - 1, {kPaintedHeight - 1, 1}},
        {"two rows apart", {3, 8}, 5, {3, 6}},
        {"the first and last rows", {0, kPaintedHeight - 1}, 2, {0, kPaintedHeight}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> pixels = FrameWithRows(c.rows, c.byteInRow);
        const PaintedSpan found = CPaintedRows::Scan(pixels.data(), kPaintedStride, kPaintedHeight);
        EXPECT_EQ(found.y, c.expected.y) << c.name;
        EXPECT_EQ(found.rows, c.expected.rows) << c.name;
    }
}

TEST(PaintedRows, ASharedFrameIsScannedOnceAndForgottenWhenWrittenOtherwise)
{
    CPaintedRows painted;
    painted.Reset(2);
    std::vector<uint8_t> pixels = FrameWithRows({4}, 0);
    EXPECT_FALSE(painted.IsKnown(1));
    EXPECT_EQ(painted.Of(1, pixels.data(), kPaintedStride, kPaintedHeight).y, 4);
    EXPECT_TRUE(painted.IsKnown(1));
    // Kept: the pixels are not looked at again.
    pixels = FrameWithRows({9}, 0);
    EXPECT_EQ(painted.Of(1, pixels.data(), kPaintedStride, kPaintedHeight).y, 4);
    painted.Forget(1);
    EXPECT_EQ(painted.Of(1, pixels.data(), kPaintedStride, kPaintedHeight).y, 9);
    painted.SetFrame(5, PaintedSpan{2, 3});
    EXPECT_EQ(painted.KnownFrame(), 5);
    EXPECT_FALSE(painted.FrameRows(4).has_value());
    painted.ForgetFrame();
    EXPECT_EQ(painted.KnownFrame(), -1);
}

TEST(PaintedRows, TheUnionOfTwoBandsHoldsBothAndAnEmptyBandAddsNothing)
{
    const PaintedSpan both = CPaintedRows::Unite({2, 3}, {10, 1});
    EXPECT_EQ(both.y, 2);
    EXPECT_EQ(both.rows, 9);
    const PaintedSpan one = CPaintedRows::Unite({0, 0}, {6, 2});
    EXPECT_EQ(one.y, 6);
    EXPECT_EQ(one.rows, 2);
    EXPECT_EQ(CPaintedRows::Unite({0, 0}, {0, 0}).rows, 0);
}

} // namespace
