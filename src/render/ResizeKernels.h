#pragma once

// The fixed-point kernels of area-averaging image resampling (a box filter),
// driven by ResizePixels (ResizePixels.h).
//
// Pixels are 8-bit channels, `channels` (3 or 4) of them per pixel,
// interleaved. An accumulator row holds one unsigned sum per channel of each
// source column: the weighted sum of the source rows that one output row
// covers. Weights run from 0 to 256 in 1/256 of a pixel. Positions along a
// row are 8.8 fixed point, steps between output pixels 16.16 and spans 8.8.
//
// The column kernels write `count` output pixels from an accumulator row of
// `sourceWidth` columns. For output pixel i the start p is the running sum
// (i * step) >> 8 and the end q = p + span; the pixel takes column p >> 8
// weighted 256 - (p & 255), the whole columns between, and column q >> 8
// weighted q & 255 when that column exists (q >> 8 < sourceWidth). Each
// channel is then (sum + divisor / 2) / divisor. The "Unit" kernels are the
// case span = 256 and divisor = 65536 (no whole columns between, a shift for
// the division): linear interpolation of two neighbouring columns.

#include <cstdint>

// accumulator[k] = weight * source[k] for k < width * channels.
void ResizeRowFirst(const uint8_t* source, uint32_t* accumulator, uint32_t weight, int width, int channels);
// accumulator[k] += weight * source[k].
void ResizeRowAdd(const uint8_t* source, uint32_t* accumulator, uint32_t weight, int width, int channels);
// accumulator[k] += 256 * source[k].
void ResizeRowAddFull(const uint8_t* source, uint32_t* accumulator, int width, int channels);

void ResizeColumns4(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                    uint64_t divisor, int sourceWidth);
void ResizeColumns3(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                    uint64_t divisor, int sourceWidth);
void ResizeColumns4Unit(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                        int sourceWidth);
void ResizeColumns3Unit(const uint32_t* accumulator, uint8_t* output, int count, uint32_t step, uint32_t span,
                        int sourceWidth);
