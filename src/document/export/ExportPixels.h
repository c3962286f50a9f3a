#pragma once

// The pixel steps of an export, on frames read back bottom row first,
// 4 bytes a pixel R, G, B, A (premultiplied): the alpha tables (built once
// for the process), ShapeVideo (colour divided by alpha), InvertAlpha, the
// matte picture (R = G = B = A), the interleave of two fields, and the PNG
// compression level of a quality.

#include <cstddef>
#include <cstdint>

namespace orvia {

// unshape[c][a] = min(255, trunc(c * 255 / a + 0.5)) for a > 0; for a = 0,
// 255 for a colour above 0 and 0 for 0. inverse[a] = 255 - a.
struct ExportAlphaTables
{
    uint8_t unshape[256][256];
    uint8_t inverse[256];
};
const ExportAlphaTables& BuildAlphaTables();

// Per pixel of `count` RGBA pixels: ShapeVideo replaces R, G, B by
// unshape[c][A]; InvertAlpha replaces A by inverse[A]; a matte then sets
// R = G = B = A.
void ApplyMatteAndShape(uint8_t* rgba, size_t count, bool shape, bool invertAlpha, bool matte);

// Copies the even lines (0, 2, ...) of `from` over `into`; both are
// `rows` lines of `stride` bytes.
void InterleaveFields(const uint8_t* from, uint8_t* into, int32_t rows, size_t stride);

// The PNG compression level of an export quality: 60 gives 6, 90 gives 9,
// any other 1.
int PngCompressionLevel(int32_t quality);

} // namespace orvia
