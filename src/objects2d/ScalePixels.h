#pragma once

// Rescaling of pixel rows for image imports and stored pixels that do not fit
// their texture: 8-bit channels, 3 or 4 bytes a pixel, rows `stride` bytes
// apart (padding allowed).

#include <cstdint>

namespace orvia {

// Rescales source (sourceWidth x sourceHeight) into destination
// (destinationWidth x destinationHeight), keeping the row order. Area
// averaging, with linear interpolation when enlarging (ResizePixels), when
// both pictures are at least 2 x 2; nearest pixel when a side is 1. False for
// null pointers, a side below 1, strides shorter than a row, a pixel size
// other than 3 or 4, or when memory runs out.
bool ScalePixels(uint8_t* destination, int destinationWidth, int destinationHeight, int destinationStride,
                 const uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride, int bytesPerPixel);

} // namespace orvia
