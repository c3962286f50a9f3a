// Area-averaging rescaling: the kernels' arithmetic and the whole resize.

#include "render/ResizeKernels.h"
#include "render/ResizePixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ResizeKernels, FirstThenAddOfWholeWeightEqualsAddFull)
{
    const uint8_t rowA[6] = {1, 2, 3, 250, 128, 0};
    const uint8_t rowB[6] = {9, 8, 7, 6, 5, 255};
    std::vector<uint32_t> split(6), full(6, 0);
    ResizeRowFirst(rowA, split.data(), 256, 2, 3);
    ResizeRowAdd(rowB, split.data(), 256, 2, 3);
    ResizeRowAddFull(rowA, full.data(), 2, 3);
    ResizeRowAddFull(rowB, full.data(), 2, 3);
    EXPECT_EQ(split, full);
}

TEST(ResizeKernels, EndOnAColumnBoundaryTakesNothingFromIt)
{
    // Two output pixels over four columns: each covers exactly two columns
    // (span 512), so the second pixel's end lies on column 4 = W and the first
    // pixel's end on column 2, taking nothing from it.
    const uint32_t accumulator[4] = {100 * 256, 200 * 256, 30 * 256, 10 * 256};
    uint8_t out3[2 * 3] = {};
    std::vector<uint32_t> wide;
    for (uint32_t v : accumulator)
        wide.insert(wide.end(), {v, v, v});
    ResizeColumns3(wide.data(), out3, 2, 2u << 16, 512, 512u * 256u, 4);
    EXPECT_EQ(out3[0], 150);
    EXPECT_EQ(out3[3], 20);
}

TEST(ResizeKernels, AnEndColumnAtOrPastTheRowsEndIsLeftOut)
{
    // Values past the row's W columns stand for what lies after the
    // accumulator row: no pixel may take any of them.
    constexpr uint32_t kBeyond = 0xFFFFFFu;
    struct Case
    {
        std::vector<uint32_t> columns; // one channel value per column, then what lies beyond
        int width;
        uint32_t step;
        uint32_t span;
        int count;
        std::vector<uint8_t> expected; // the first channel of each output pixel
    };
    const Case cases[] = {
        // Spans of 1.5 columns over three: the second pixel ends half-way
        // into column 3 = W, formed from columns 1 and 2 only.
        {{90, 30, 60, kBeyond}, 3, 0x18000u, 384, 2, {70, 50}},
        // One pixel of three columns' span over a row of two: column 2 and
        // beyond are left out, the middle as well as the end.
        {{120, 60, kBeyond, kBeyond}, 2, 0x30000u, 768, 1, {60}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> accumulator;
        for (uint32_t v : c.columns)
            accumulator.insert(accumulator.end(), {v * 256, v * 256, v * 256, v * 256});
        std::vector<uint8_t> out4(static_cast<size_t>(c.count) * 4);
        std::vector<uint8_t> out3(static_cast<size_t>(c.count) * 3);
        std::vector<uint32_t> three;
        for (size_t k = 0; k < accumulator.size(); k += 4)
            three.insert(three.end(), {accumulator[k], accumulator[k], accumulator[k]});
        const uint64_t divisor = uint64_t{c.span} * 256u;
        ResizeColumns4(accumulator.data(), out4.data(), c.count, c.step, c.span, divisor, c.width);
        ResizeColumns3(three.data(), out3.data(), c.count, c.step, c.span, divisor, c.width);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(out4[static_cast<size_t>(i) * 4], c.expected[static_cast<size_t>(i)]) << c.width << "/" << i;
            EXPECT_EQ(out3[static_cast<size_t>(i) * 3], c.expected[static_cast<size_t>(i)]) << c.width << "/" << i;
        }
    }
}

TEST(ResizeKernels, UnitRuleInterpolatesNeighbours)
{
    std::vector<uint32_t> accumulator;
    for (uint32_t v : {0u, 200u})
        accumulator.insert(accumulator.end(), {v * 256, v * 256, v * 256, 255 * 256});
    uint8_t out[3 * 4] = {};
    // Step of half a column: pixels at 0, 0.5 and 1.0 (the last without a
    // right neighbour).
    ResizeColumns4Unit(accumulator.data(), out, 3, 1u << 15, 256, 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4], 100);
    EXPECT_EQ(out[8], 200);
    EXPECT_EQ(out[11], 255);
}

std::vector<uint8_t> Gradient(int width, int height, int channels)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels[static_cast<size_t>((y * width + x) * channels + c)] =
                    static_cast<uint8_t>((x * 16 + y * 3 + c * 40) & 255);
    return pixels;
}

TEST(ResizePixels, SameSizeCopiesExactly)
{
    for (int channels : {3, 4}) {
        const std::vector<uint8_t> source = Gradient(7, 5, channels);
        std::vector<uint8_t> target(source.size(), 0);
        ASSERT_EQ(ResizePixelsRect(target.data(), 7, 5, source.data(), 7, 5, channels), 0);
        EXPECT_EQ(target, source) << channels << " channels";
    }
}

TEST(ResizePixels, HalvingAveragesEachBlock)
{
    const int w = 8, h = 6;
    const std::vector<uint8_t> source = Gradient(w, h, 4);
    std::vector<uint8_t> target(static_cast<size_t>(w / 2 * h / 2 * 4));
    ASSERT_EQ(ResizePixelsRect(target.data(), w / 2, h / 2, source.data(), w, h, 4), 0);
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += source[static_cast<size_t>(((2 * y + dy) * w + 2 * x + dx) * 4 + c)];
                EXPECT_NEAR(target[static_cast<size_t>((y * w / 2 + x) * 4 + c)], (sum + 2) / 4, 1)
                    << "pixel " << x << "," << y << " channel " << c;
            }
        }
    }
}

TEST(ResizePixels, EnlargingKeepsTheEndsAndStaysBetweenThem)
{
    const uint8_t source[2 * 2 * 3] = {0, 0, 0, 240, 240, 240, 0, 0, 0, 240, 240, 240};
    std::vector<uint8_t> target(9 * 2 * 3);
    ASSERT_EQ(ResizePixels(target.data(), 9, 2, 9 * 3, source, 2, 2, 2 * 3, 3), kResizeOk);
    EXPECT_EQ(target[0], 0);
    EXPECT_NEAR(target[8 * 3], 240, 2);
    for (int x = 1; x < 9; ++x)
        EXPECT_GE(target[static_cast<size_t>(x * 3)], target[static_cast<size_t>((x - 1) * 3)]) << "monotonic at " << x;
}

TEST(ResizePixels, RefusesRectanglesBelowTwoPixels)
{
    uint8_t buffer[64] = {};
    const struct {
        int dw, dh, sw, sh, channels;
        uint32_t result;
    } cases[] = {
        {1, 4, 4, 4, 4, kResizeTooSmall}, {4, 1, 4, 4, 4, kResizeTooSmall}, {4, 4, 1, 4, 4, kResizeTooSmall},
        {4, 4, 4, 1, 4, kResizeTooSmall}, {2, 2, 2, 2, 2, kResizeTooSmall}, {2, 2, 2, 2, 3, kResizeOk},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResizePixels(buffer, c.dw, c.dh, c.dw * c.channels, buffer, c.sw, c.sh, c.sw * c.channels,
                               c.channels),
                  c.result);
    EXPECT_NE(ResizePixelsRect(buffer, 1, 1, buffer, 2, 2, 4), 0);
}

} // namespace
