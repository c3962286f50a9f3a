#pragma once

// GlyphBitmap: one glyph rasterised at one size: 8-bit coverage (0 empty, 255
// fully covered), rows top-down, `width` bytes per row, placed `left` pixels
// right of the pen and with its top row `top` pixels above the baseline.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

struct GlyphBitmap
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    float advance = 0.0f;   // horizontal advance in pixels (unhinted)
    std::vector<uint8_t> coverage;

    uint8_t At(int32_t x, int32_t y) const { return coverage[static_cast<size_t>(y) * width + x]; }
    // Bytes this bitmap holds, for the cache's size accounting.
    size_t ByteSize() const { return sizeof(GlyphBitmap) + coverage.capacity(); }
};

} // namespace orvia
