#include "output/virtual/ComposedBand.h"

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

constexpr size_t kComposedPixelBytes = 4;

// Columns [left, right) of a row, clipped to its `columns`.
struct BandColumns
{
    int32_t left = 0;
    int32_t right = 0;
};

BandColumns ClipColumns(int32_t x, int32_t width, int32_t columns)
{
    return {std::clamp(x, 0, columns), std::clamp(x + std::max(width, 0), 0, columns)};
}

void ZeroColumns(uint8_t* row, int32_t left, int32_t right)
{
    if (right > left)
        std::memset(row + static_cast<size_t>(left) * kComposedPixelBytes, 0, static_cast<size_t>(right - left) * kComposedPixelBytes);
}

} // namespace

void WriteComposedBand(uint8_t* frame, size_t stride, int32_t rows, const DeferredColour::Frame& composed)
{
    if (!frame || stride < kComposedPixelBytes)
        return;
    const auto columns = static_cast<int32_t>(stride / kComposedPixelBytes);
    const ColourWrites::Box& box = composed.cleared;
    const BandColumns cleared = ClipColumns(box[0], box[2], columns);
    const int32_t firstRow = std::clamp(box[1], 0, rows);
    const int32_t endRow = std::clamp(box[1] + std::max(box[3], 0), 0, rows);
    const DeferredColour::Copy& copy = composed.copy;
    const BandColumns copied = composed.copied ? ClipColumns(copy.x, copy.width, columns) : BandColumns{};
    for (int32_t y = firstRow; y < endRow; ++y) {
        uint8_t* row = frame + static_cast<size_t>(y) * stride;
        const int32_t copyRow = y - copy.y;
        if (!composed.copied || copyRow < 0 || copyRow >= copy.height || copied.right <= copied.left) {
            ZeroColumns(row, cleared.left, cleared.right);
            continue;
        }
        // The box's part left and right of the copy, then the copy's pixels.
        ZeroColumns(row, cleared.left, std::min(cleared.right, copied.left));
        ZeroColumns(row, std::max(cleared.left, copied.right), cleared.right);
        const uint8_t* source = copy.pixels + static_cast<size_t>(copyRow) * copy.stride
                                + static_cast<size_t>(copied.left - copy.x) * kComposedPixelBytes;
        std::memcpy(row + static_cast<size_t>(copied.left) * kComposedPixelBytes, source,
                    static_cast<size_t>(copied.right - copied.left) * kComposedPixelBytes);
    }
}

} // namespace orvia
