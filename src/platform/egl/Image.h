#pragma once

// Image: an RGBA8 picture in memory, as read back from a frame buffer or a PNG
// still. Rows run top-down (row 0 is the top of the picture); each pixel is four
// bytes R, G, B, A; `stride` is the byte distance between rows, at least
// width * 4 and a multiple of 4.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

struct Image
{
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    // A width x height picture of transparent black, rows packed (stride =
    // width * 4); empty when a side is not positive.
    Image(int w, int h);

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Whether the fields agree: positive sides, a stride that holds a row and is
    // a multiple of 4, and enough bytes for every row.
    bool IsValid() const;

    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride); }
    const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride); }
    uint8_t* Pixel(int x, int y) { return Row(y) + static_cast<size_t>(x) * 4; }
    const uint8_t* Pixel(int x, int y) const { return Row(y) + static_cast<size_t>(x) * 4; }

    // The pixel at (x, y) packed as 0xRRGGBBAA (handy in test expectations).
    uint32_t PixelRGBA(int x, int y) const;
    void SetPixelRGBA(int x, int y, uint32_t rgba);
    // Sets every pixel to the colour 0xRRGGBBAA.
    void Fill(uint32_t rgba);
};

} // namespace orvia
