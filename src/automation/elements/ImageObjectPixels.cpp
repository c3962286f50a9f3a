#include "automation/elements/ImageObjectPixels.h"

#include "objects2d/2DObjectPrimitive.h"

#include <cstddef>
#include <string>

namespace orvia::automation {

namespace {

constexpr size_t kPixelBytes = 4;
// Byte positions of the channels in a B, G, R, A and an R, G, B, A pixel
// (green and alpha stand at the same place in both).
constexpr size_t kBgraBlue = 0;
constexpr size_t kBgraRed = 2;
constexpr size_t kRgbaRed = 0;
constexpr size_t kRgbaBlue = 2;
constexpr size_t kGreen = 1;
constexpr size_t kAlpha = 3;

} // namespace

bool LoadImageObjectPixels(C2DObjectPrimitive& image, const std::vector<uint8_t>& bgraTopDown, int32_t width,
                           int32_t height)
{
    if (width < 1 || height < 1)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * kPixelBytes;
    const size_t rows = static_cast<size_t>(height);
    if (bgraTopDown.size() / rowBytes < rows)
        return false;
    std::vector<uint8_t> rgbaBottomUp(rowBytes * rows);
    for (size_t row = 0; row < rows; ++row) {
        const uint8_t* source = bgraTopDown.data() + (rows - 1 - row) * rowBytes;
        uint8_t* target = rgbaBottomUp.data() + row * rowBytes;
        for (size_t at = 0; at < rowBytes; at += kPixelBytes) {
            target[at + kRgbaRed] = source[at + kBgraRed];
            target[at + kGreen] = source[at + kGreen];
            target[at + kRgbaBlue] = source[at + kBgraBlue];
            target[at + kAlpha] = source[at + kAlpha];
        }
    }
    try {
        return image.LoadFromPixels(rgbaBottomUp.data(), width, height);
    } catch (const std::string&) {
        return false; // pixels the image cannot take
    }
}

} // namespace orvia::automation
