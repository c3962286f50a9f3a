#pragma once

// The program's own images by resource number: PNG files built into the
// program (src/gl/Resources/<number>.png), decoded into the records that
// textures are made from.

#include <cstdint>
#include <memory>

namespace orvia {

// A decoded image: 8-bit blue, green, red, alpha, bottom row first.
struct ImageRecord
{
    std::unique_ptr<uint8_t[]> pixels;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
};

// The image with that number, or null when the program has none or it
// cannot be decoded.
std::unique_ptr<ImageRecord> LoadImageResource(uint32_t resourceId);

} // namespace orvia
