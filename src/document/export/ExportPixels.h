#pragma once

// The pixel steps of an export, on frames read back bottom row first,
// 4 bytes a pixel R, G, B, A (premultiplied): the alpha tables (built once
// for the process), ShapeVideo (colour divided by alpha), InvertAlpha, the
// matte picture (R = G = B = A) and the PNG
// compression level of a quality.

#include "media/export/ExportHelpers.h"

#include <cstddef>
#include <cstdint>

namespace orvia {

// The alpha tables (BuildAlphaTables) are the media exports' own.

// Per pixel of `count` RGBA pixels: ShapeVideo replaces R, G, B by
// unshape[c][A]; InvertAlpha replaces A by inverse[A]; a matte then sets
// R = G = B = A.
void ApplyMatteAndShape(uint8_t* rgba, size_t count, bool shape, bool invertAlpha, bool matte);

// The PNG compression level of an export quality: 60 gives 6, 90 gives 9,
// any other 1.
int PngCompressionLevel(int32_t quality);

} // namespace orvia
