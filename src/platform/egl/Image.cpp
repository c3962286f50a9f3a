#include "platform/egl/Image.h"

namespace orvia {

Image::Image(int w, int h)
{
    if (w <= 0 || h <= 0) {
        return;
    }
    width = w;
    height = h;
    stride = w * 4;
    pixels.assign(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
}

bool Image::IsValid() const
{
    if (IsEmpty() || stride % 4 != 0) {
        return false;
    }
    if (static_cast<int64_t>(stride) < static_cast<int64_t>(width) * 4) {
        return false;
    }
    // The last row need only hold its own pixels, not a full stride.
    const size_t needed = static_cast<size_t>(stride) * static_cast<size_t>(height - 1)
                        + static_cast<size_t>(width) * 4;
    return pixels.size() >= needed;
}

uint32_t Image::PixelRGBA(int x, int y) const
{
    const uint8_t* p = Pixel(x, y);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void Image::SetPixelRGBA(int x, int y, uint32_t rgba)
{
    uint8_t* p = Pixel(x, y);
    p[0] = static_cast<uint8_t>(rgba >> 24);
    p[1] = static_cast<uint8_t>(rgba >> 16);
    p[2] = static_cast<uint8_t>(rgba >> 8);
    p[3] = static_cast<uint8_t>(rgba);
}

void Image::Fill(uint32_t rgba)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetPixelRGBA(x, y, rgba);
        }
    }
}

} // namespace orvia
