#pragma once

// A layer's own image (a snapshot or a colour ramp) uploaded as a texture of
// the layer's own, with mipmaps, on the calling thread's current context.

#include <cstdint>

namespace orvia {

struct MaterialLayer;

// The pixel format of an image of `depth` bytes per pixel: 3 gives GL_RGB in
// native byte order, else GL_BGR_EXT; 4 gives GL_RGBA or GL_BGRA_EXT; any
// other depth 0 (no upload).
uint32_t LayerPixelFormat(int32_t depth, bool nativeByteOrder);

// Bytes of one row of a layer image as the upload reads it (padded to 4).
uint64_t LayerImageRowBytes(int32_t width, int32_t depth);

// Generates a texture name for the layer, sets its wrap, generation and
// filters, and builds its mipmaps from the layer's image. False (and
// GL_TEXTURE_2D left disabled) for an image depth other than 3 or 4, and
// for an image with fewer pixel bytes than its size needs; the layer then
// keeps the name it was given. A layer without image gets a name and no
// pixels.
bool UploadLayerImage(MaterialLayer& layer);

} // namespace orvia
