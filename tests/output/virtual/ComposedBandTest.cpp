// A band composed in a frame in memory: the cleared box transparent black,
// the copy's rows from its pixels, everything else as it was; a box or copy
// reaching past the frame is cut at its edge.

#include "output/virtual/ComposedBand.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvia {
namespace {

constexpr int32_t kColumns = 12;
constexpr int32_t kRows = 8;
constexpr size_t kStride = kColumns * 4;
constexpr uint8_t kOld = 0xAB;

// One byte of a pixel of the copy's pixels (a strip of 20 columns).
constexpr int32_t kStripColumns = 20;
uint8_t StripByte(int32_t row, int32_t column, int32_t channel)
{
    return static_cast<uint8_t>(row * 50 + column * 4 + channel + 1);
}

std::vector<uint8_t> Strip()
{
    std::vector<uint8_t> strip(static_cast<size_t>(kStripColumns) * 6 * 4);
    for (int32_t row = 0; row < 6; ++row)
        for (int32_t column = 0; column < kStripColumns; ++column)
            for (int32_t channel = 0; channel < 4; ++channel)
                strip[(static_cast<size_t>(row) * kStripColumns + column) * 4 + channel] = StripByte(row, column, channel);
    return strip;
}

struct BandCase
{
    const char* what;
    ColourWrites::Box box;
    bool copied;
    int32_t copyX, copyY, copyWidth, copyHeight;
};

TEST(ComposedBand, TheBoxIsClearedAndTheCopysRowsWrittenAndNothingElse)
{
    const std::vector<uint8_t> strip = Strip();
    const BandCase cases[] = {
        {"a box with a copy inside", {1, 2, 10, 4}, true, 2, 3, 8, 2},
        {"a box alone", {0, 1, 5, 3}, false, 0, 0, 0, 0},
        {"a copy as wide as the box", {0, 2, kColumns, 3}, true, 0, 2, kColumns, 3},
        {"a box past the frame's top and right", {8, 6, 10, 10}, true, 9, 7, 6, 3},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> frame(kStride * kRows, kOld);
        DeferredColour::Frame composed;
        composed.cleared = c.box;
        composed.copied = c.copied;
        // The copy's pixels start at the strip's column 3 of its row 1.
        composed.copy = {0, 3, 1, c.copyX, c.copyY, c.copyWidth, c.copyHeight,
                         strip.data() + (static_cast<size_t>(1) * kStripColumns + 3) * 4,
                         static_cast<size_t>(kStripColumns) * 4};
        WriteComposedBand(frame.data(), kStride, kRows, composed);
        for (int32_t y = 0; y < kRows; ++y) {
            for (int32_t x = 0; x < kColumns; ++x) {
                const bool inBox = x >= c.box[0] && x < c.box[0] + c.box[2] && y >= c.box[1] && y < c.box[1] + c.box[3];
                const bool inCopy = c.copied && x >= c.copyX && x < c.copyX + c.copyWidth && y >= c.copyY
                                    && y < c.copyY + c.copyHeight;
                for (int32_t channel = 0; channel < 4; ++channel) {
                    const uint8_t expected = inCopy  ? StripByte(1 + y - c.copyY, 3 + x - c.copyX, channel)
                                             : inBox ? 0
                                                     : kOld;
                    ASSERT_EQ(frame[static_cast<size_t>(y) * kStride + static_cast<size_t>(x) * 4 + channel], expected)
                        << "pixel " << x << "," << y << " channel " << channel;
                }
            }
        }
    }
}

} // namespace
} // namespace orvia
