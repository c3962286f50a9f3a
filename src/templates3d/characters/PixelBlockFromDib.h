#pragma once

// CreatePixelBlockFromDib: a picture's pixels as a texture layer keeps them:
// width x height pixels of planes x bits-per-pixel / 8 bytes, rows packed
// (the bitmap's rows lose their padding), bottom row first as in the
// bitmap. The size is computed in 64 bits and refused above `maxBytes`, so
// that no product of a picture's dimensions can wrap into a short buffer.

#include "render/PixelBlock.h"

#include <cstddef>
#include <cstdint>

class CDib;

namespace orvia {

// Null for a null or empty picture, a pixel size outside 1 to 4 bytes, a
// size above `maxBytes`, or when memory runs out; *bytesPerPixel receives
// the pixel size when a picture is given.
PixelBlock* CreatePixelBlockFromDib(const CDib* image, int32_t* bytesPerPixel,
                                    std::size_t maxBytes = PixelBlock::kMaxPixelBytes);

} // namespace orvia
