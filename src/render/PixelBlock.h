#pragma once

// PixelBlock: a picture's pixels in memory: nTexWidth x nTexHeight pixels of
// the owner's bytes per pixel (3 or 4), rows packed without padding, in the
// order they were filled (a DIB's bottom row first, a decoded file's top row
// first: the owner's flag word says which).
//
// The block is made with new and its bits with new[]; whoever holds the
// pointer frees both (an image object, or the texture pool once it has taken
// them). Create and Free do exactly that.

#include <cstddef>
#include <cstdint>

struct PixelBlock
{
    int32_t nTexWidth = 0;
    int32_t nTexHeight = 0;
    uint8_t* pBits = nullptr;

    // A zeroed block of width x height pixels of `bytesPerPixel`; null for a
    // side below 1, a pixel size outside 1 to 4, a block above
    // kMaxPixelBytes, or when memory runs out.
    static PixelBlock* Create(int32_t width, int32_t height, int32_t bytesPerPixel);
    // Frees the bits and the block; null is nothing.
    static void Free(PixelBlock* block);
    // Bytes of a block of this size (0 for bad sizes).
    static size_t ByteCount(int32_t width, int32_t height, int32_t bytesPerPixel);

    // The largest block handed out: 16384 x 16384 x 4 bytes.
    static constexpr size_t kMaxPixelBytes = size_t{16384} * 16384 * 4;
};
