#pragma once

// CImageDataArray: the pixels a client hands an image object's
// SetImageData for a 2D image of a known size, turned into that image's
// 4-byte pixels (B, G, R, A in memory), top row first. The array takes one
// of three shapes, read the way GetImageData writes them (first index
// fastest):
//
//   three dimensions  element (x, y, c) at c x w x h + y x w + x is channel c
//                     of pixel (x, y) in a script's order (0 red, 1 green,
//                     2 blue, 3 alpha); a value outside 0 to 255 is clamped
//   two dimensions    element (x, y) at y x w + x is the pixel as a 32-bit
//                     number, its low byte first in memory (0xAARRGGBB)
//   one dimension     exactly w x h x 4 bytes, taken as they are; an array
//                     of 16- or 32-bit integers gives each element's bytes,
//                     low byte first, an array of variants one byte each
//
// Our arrays carry their dimension count but no bounds, so the image's own
// size says how many elements each shape must hold. An element that does
// not convert to a number counts as 0. The caller's array is only read.
//
// Addresses are never taken: a pixel block passed by address is refused
// like any other value that is no array.

#include "platform/dispatch/Variant.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia::automation {

class CImageDataArray
{
public:
    enum class Outcome
    {
        Pixels,        // *bgra holds width x height x 4 bytes
        WrongByteCount,  // a one-dimensional array of another size
        NotPixelArray, // an array of another shape or element count
        NotAnArray,    // no array at all: nothing to say
    };

    // `expectedBytes` receives the byte count a one-dimensional array needs.
    static Outcome Read(const Variant& data, int32_t width, int32_t height, std::vector<uint8_t>* bgra,
                        size_t* expectedBytes);

private:
    static bool ReadChannels(const std::vector<Variant>& elements, size_t pixels, std::vector<uint8_t>* bgra);
    static bool ReadWords(const std::vector<Variant>& elements, size_t pixels, std::vector<uint8_t>* bgra);
    static bool ReadBytes(const Variant& data, size_t bytes, std::vector<uint8_t>* bgra);
};

} // namespace orvia::automation
