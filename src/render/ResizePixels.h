#pragma once

// Image rescaling by area averaging (a box filter) for textures, effects and
// thumbnails. Pixels are 8-bit channels, 3 or 4 per pixel, interleaved.
//
// Each direction has a step (16.16: source size << 16 / destination size) and
// a span (8.8: step >> 8). When the span is under one pixel (enlarging) the
// step becomes step - (65536 - step) / (destination size - 1) and the span one
// pixel, so that the last output pixel lands on the last source pixel and the
// output interpolates linearly between neighbours. When shrinking, each output
// pixel is the average of the source area it covers, partial pixels weighted
// by the part covered.

#include <cstdint>

// Results of ResizePixels.
inline constexpr uint32_t kResizeOk = 0;
inline constexpr uint32_t kResizeOutOfMemory = 0xA0019101;
inline constexpr uint32_t kResizeTooSmall = 0xA0013202;

// Rescales the source rectangle (sourceWidth x sourceHeight pixels, rows
// sourceStride bytes apart) into the destination rectangle. 0 on success,
// kResizeTooSmall when either rectangle is less than 2 pixels wide or high
// (or the channel count is not 3 or 4), kResizeOutOfMemory when the
// accumulator row cannot be had.
uint32_t ResizePixels(uint8_t* destination, int destinationWidth, int destinationHeight, int destinationStride,
                      const uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride, int channels);

// Rescales a whole packed picture (rows without padding) of 3- or 4-byte
// pixels. 0 on success, non-zero when a side of either picture is below 2
// pixels, the pixel size is not 3 or 4, or memory runs out.
int ResizePixelsRect(uint8_t* destination, int destinationWidth, int destinationHeight, const uint8_t* source,
                     int sourceWidth, int sourceHeight, int bytesPerPixel);
