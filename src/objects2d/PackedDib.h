#pragma once

// PackedDib: the layout of a packed device-independent bitmap as the
// clipboard and the still stores hand it over: a BITMAPINFOHEADER (40 bytes,
// or one of its longer later versions), the colour masks when the header is
// the short one and the bits are BI_BITFIELDS, the colour table, then the
// rows (each padded to 4 bytes, bottom row first unless the height is
// negative).
//
// Parse checks that the header agrees with itself and with the bytes that
// are really there; nothing is read beyond `size`.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvia {

struct PackedDib
{
    static constexpr uint32_t kCoreHeaderSize = 40;
    static constexpr uint32_t kRGB = 0;         // BI_RGB: plain rows
    static constexpr uint32_t kBitFields = 3;   // BI_BITFIELDS: rows with colour masks

    int32_t headerWidth = 0;    // as stored
    int32_t headerHeight = 0;   // as stored: negative for top-down rows
    int32_t width = 0;
    int32_t height = 0;         // rows (the stored height's magnitude)
    bool topDown = false;
    int32_t planes = 0;
    int32_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    uint32_t colourCount = 0;   // entries of the colour table
    const uint8_t* bits = nullptr;
    size_t rowBytes = 0;        // stride of the rows (a multiple of 4)

    // Reads the header of `size` bytes at `data`. False, with the reason in
    // *reason, when the bytes cannot be a DIB: a short or unknown header, a
    // side below 1, planes other than 1, an unknown bit count, compressed
    // (RLE, JPEG, PNG) bits, 32-bit masks other than B, G, R bytes, a colour
    // table or rows that run past the end, or an image size smaller than the
    // rows. The sizes read so far stay set for the caller's message.
    bool Parse(const void* data, size_t size, std::string* reason);
};

} // namespace orvia
