#pragma once

// An image object's picture handed to a 2D image. The image objects hand
// pixels as 4-byte B, G, R, A, top row first; the image takes raw pixels
// as a bitmap does, R, G, B, A, bottom row first (the order a frame read
// back from the output comes in). The rows are turned over and red and
// blue exchanged on the way, so the picture shows upright in its colours.

#include <cstdint>
#include <vector>

class C2DObjectPrimitive;

namespace orvia::automation {

// Puts width x height pixels (B, G, R, A, top row first) into the image;
// false, the image unchanged, when there are fewer bytes than that or the
// image cannot take them.
bool LoadImageObjectPixels(C2DObjectPrimitive& image, const std::vector<uint8_t>& bgraTopDown, int32_t width,
                           int32_t height);

} // namespace orvia::automation
