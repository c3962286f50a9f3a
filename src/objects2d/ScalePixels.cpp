#include "objects2d/ScalePixels.h"

#include "render/ResizePixels.h"

#include <cstddef>
#include <cstring>

namespace orvia {

namespace {

// Each output pixel takes the source pixel its position falls on.
void ScaleNearest(uint8_t* destination, int destinationWidth, int destinationHeight, int destinationStride,
                  const uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride, int bytesPerPixel)
{
    for (int y = 0; y < destinationHeight; ++y) {
        const int64_t sy = int64_t{y} * sourceHeight / destinationHeight;
        const uint8_t* in = source + static_cast<ptrdiff_t>(sy) * sourceStride;
        uint8_t* out = destination + static_cast<ptrdiff_t>(y) * destinationStride;
        for (int x = 0; x < destinationWidth; ++x, out += bytesPerPixel) {
            const int64_t sx = int64_t{x} * sourceWidth / destinationWidth;
            std::memcpy(out, in + sx * bytesPerPixel, static_cast<size_t>(bytesPerPixel));
        }
    }
}

} // namespace

bool ScalePixels(uint8_t* destination, int destinationWidth, int destinationHeight, int destinationStride,
                 const uint8_t* source, int sourceWidth, int sourceHeight, int sourceStride, int bytesPerPixel)
{
    if (!destination || !source || (bytesPerPixel != 3 && bytesPerPixel != 4) || destinationWidth < 1 ||
        destinationHeight < 1 || sourceWidth < 1 || sourceHeight < 1 ||
        int64_t{destinationStride} < int64_t{destinationWidth} * bytesPerPixel ||
        int64_t{sourceStride} < int64_t{sourceWidth} * bytesPerPixel)
        return false;
    if (destinationWidth >= 2 && destinationHeight >= 2 && sourceWidth >= 2 && sourceHeight >= 2)
        return ResizePixels(destination, destinationWidth, destinationHeight, destinationStride, source, sourceWidth,
                            sourceHeight, sourceStride, bytesPerPixel) == kResizeOk;
    ScaleNearest(destination, destinationWidth, destinationHeight, destinationStride, source, sourceWidth,
                 sourceHeight, sourceStride, bytesPerPixel);
    return true;
}

} // namespace orvia
