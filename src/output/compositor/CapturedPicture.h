#pragma once

// CapturedPicture: pixels read back from a frame buffer's drawing (an
// object's window or the whole canvas), 4 bytes a pixel, rows packed
// without padding, in the layout the capture was asked for.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

struct CapturedPicture
{
    int32_t width = 0;
    int32_t height = 0;
    // B, G, R, A bytes (else R, G, B, A).
    bool bgra = false;
    // The bottom row first (else the top row first).
    bool bottomUp = false;
    std::vector<uint8_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    // The pixel at (x, y), y counted from the top, as 0xAARRGGBB.
    uint32_t PixelARGB(int32_t x, int32_t y) const
    {
        const int32_t row = bottomUp ? height - 1 - y : y;
        const uint8_t* p = pixels.data() + (static_cast<size_t>(row) * static_cast<size_t>(width) + x) * 4;
        const uint32_t r = bgra ? p[2] : p[0];
        const uint32_t b = bgra ? p[0] : p[2];
        return (uint32_t{p[3]} << 24) | (r << 16) | (uint32_t{p[1]} << 8) | b;
    }
};

} // namespace orvia
