// A frame's signature is the mean key, red, green and blue of each cell, the
// same whatever the frame's width, height and row stride: checked against
// the plain per-pixel mean on pictures that fill every channel near 255 (a
// sum that carried from one channel into the next would show), cells taller
// than the summing's 256 rows, pictures narrower and lower than the grid,
// and rows with padding after their pixels.

#include "OnAirScenarios.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace orvia::test::onair {
namespace {

struct SignatureCase
{
    const char* name;
    int width;
    int height;
    int padding; // bytes after each row's pixels
    bool saturated;
};

// The mean of each cell, one pixel at a time.
std::vector<uint8_t> PlainCells(const std::vector<uint8_t>& pixels, int width, int height, int stride)
{
    constexpr int kColumns = FrameSignature::kColumns;
    constexpr int kRows = FrameSignature::kRows;
    std::vector<uint64_t> sums(static_cast<size_t>(kColumns * kRows * 4), 0);
    std::vector<uint64_t> counts(static_cast<size_t>(kColumns * kRows), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t cell = static_cast<size_t>((y * kRows / height) * kColumns + x * kColumns / width);
            const uint8_t* p = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride) +
                               static_cast<size_t>(x) * 4;
            sums[cell * 4 + 0] += p[3];
            sums[cell * 4 + 1] += p[2];
            sums[cell * 4 + 2] += p[1];
            sums[cell * 4 + 3] += p[0];
            ++counts[cell];
        }
    }
    std::vector<uint8_t> cells(sums.size(), 0);
    for (size_t cell = 0; cell < counts.size(); ++cell) {
        for (size_t c = 0; c < 4; ++c)
            cells[cell * 4 + c] = static_cast<uint8_t>(counts[cell] ? sums[cell * 4 + c] / counts[cell] : 0);
    }
    return cells;
}

class FrameSignatureCells : public ::testing::TestWithParam<SignatureCase>
{
};

TEST_P(FrameSignatureCells, AreThePlainMeanOfEachCell)
{
    const SignatureCase& c = GetParam();
    const int stride = c.width * 4 + c.padding;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(c.height));
    std::mt19937 random(static_cast<uint32_t>(c.width * 31 + c.height));
    std::uniform_int_distribution<int> value(c.saturated ? 240 : 0, 255);
    for (uint8_t& byte : pixels)
        byte = static_cast<uint8_t>(value(random));
    const FrameSignature signature = FrameSignature::Of(pixels.data(), c.width, c.height, stride);
    EXPECT_EQ(signature.cells, PlainCells(pixels, c.width, c.height, stride));
}

INSTANTIATE_TEST_SUITE_P(Pictures, FrameSignatureCells,
                         ::testing::Values(SignatureCase{"Output", 1920, 1080, 0, false},
                                           SignatureCase{"CellsTallerThanALane", 3, 36 * 300 + 7, 0, true},
                                           SignatureCase{"NarrowerThanTheGrid", 50, 7, 0, true},
                                           SignatureCase{"OnePixel", 1, 1, 0, true},
                                           SignatureCase{"PaddedRows", 721, 487, 12, false}),
                         [](const ::testing::TestParamInfo<SignatureCase>& info) { return info.param.name; });

} // namespace
} // namespace orvia::test::onair
