#include "automation/appproxies/image/FieldPixels.h"

#include <algorithm>
#include <cstring>

namespace orvia::automation {

void CFieldPixels::ApplyYAdjust(uint8_t* pixels, int32_t height, size_t rowBytes, int32_t lines)
{
    if (lines == 0 || height <= 0 || !pixels)
        return;
    const size_t rows = static_cast<size_t>(height);
    const size_t shift = lines > 0 ? static_cast<size_t>(lines) : static_cast<size_t>(-static_cast<int64_t>(lines));
    if (shift >= rows) {
        std::memset(pixels, 0, rows * rowBytes);
        return;
    }
    const size_t kept = (rows - shift) * rowBytes;
    if (lines > 0) {
        std::memmove(pixels + shift * rowBytes, pixels, kept);
        std::memset(pixels, 0, shift * rowBytes);
    } else {
        std::memmove(pixels, pixels + shift * rowBytes, kept);
        std::memset(pixels + kept, 0, shift * rowBytes);
    }
}

size_t CFieldPixels::FieldBytes(int32_t width, int32_t height, uint32_t flags)
{
    if (width <= 0 || height <= 0)
        return 0;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    return (flags & kFullFrame) ? rowBytes * static_cast<size_t>(height)
                                : rowBytes * ((static_cast<size_t>(height) + 1) / 2);
}

void CFieldPixels::ExtractField(uint8_t* frame, int32_t width, int32_t height, uint8_t* destination, int32_t field,
                                uint32_t flags, int32_t lines)
{
    if (!frame || !destination || width <= 0 || height <= 0)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    ApplyYAdjust(frame, height, rowBytes, lines);
    if (flags & kFullFrame) {
        std::memcpy(destination, frame, rowBytes * static_cast<size_t>(height));
        return;
    }
    bool oddRows = (flags & kTopness) ? field != 1 : field == 1;
    if (flags & kSwapFields)
        oddRows = !oddRows;
    for (int32_t row = oddRows ? 1 : 0; row < height; row += 2) {
        std::memcpy(destination, frame + static_cast<size_t>(row) * rowBytes, rowBytes);
        destination += rowBytes;
    }
}

void CFieldPixels::RemovePreMultiply(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t* pixel = pixels + i * 4;
        const unsigned alpha = pixel[3];
        for (int channel = 0; channel < 3; ++channel) {
            if (alpha == 0) {
                pixel[channel] = 0;
                continue;
            }
            const double value = pixel[channel] * 255.0 / alpha + 0.5;
            pixel[channel] = static_cast<uint8_t>(value > 255.0 ? 255 : static_cast<unsigned>(value));
        }
    }
}

void CFieldPixels::CutRectangle(const uint8_t* picture, int32_t pictureWidth, int32_t pictureHeight, int32_t left,
                                int32_t top, int32_t right, int32_t bottom, std::vector<uint8_t>* cut)
{
    cut->clear();
    if (right <= left || bottom <= top)
        return;
    const int32_t width = right - left;
    cut->assign(static_cast<size_t>(width) * static_cast<size_t>(bottom - top) * 4, 0);
    if (!picture)
        return;
    const int32_t fromX = std::max(left, 0);
    const int32_t toX = std::min(right, pictureWidth);
    for (int32_t y = std::max(top, 0); y < std::min(bottom, pictureHeight) && fromX < toX; ++y) {
        const uint8_t* source = picture + (static_cast<size_t>(y) * pictureWidth + fromX) * 4;
        uint8_t* target = cut->data() + (static_cast<size_t>(y - top) * width + (fromX - left)) * 4;
        std::memcpy(target, source, static_cast<size_t>(toX - fromX) * 4);
    }
}

} // namespace orvia::automation
