#pragma once

// The pixels a client sends for a canvas background (SetBackgroundRGBA):
// width x height pixels in a format whose length is the bytes per pixel (3
// or 4), as a one-dimensional byte array (row after row, top row first) or
// a script's three-dimensional array of numbers (x, y, channel). The result
// is RGBA for a 4-letter format and RGB for a 3-letter one: "YUVA" and
// "BGRA" are converted here, any other format is an ImageMagick channel map
// ("RGBA", "ARGB", "RGB", ...).
//
// Nothing is trusted: sizes of 0 or less, sizes whose byte count overflows,
// formats not of 3 or 4 letters, arrays of the wrong size and unknown maps
// are refused with the line that says why, before anything is made.

#include "platform/dispatch/Variant.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::automation {

class CBackgroundPixels
{
public:
    // The largest side taken (ImageMagick's and the textures' limit).
    static constexpr int32_t kMaxSide = 16384;

    enum class Read
    {
        kPixels,        // `source` holds width x height pixels of the format
        kEmpty,         // no array (VT_EMPTY, VT_ERROR)
        kWrongSize,     // a bad size or format, or a 1-D array of another length
        kBad3D,         // a 3-D array too small for width x height pixels
        kBadDimensions, // neither one nor three dimensions
    };

    // The client's pixels in the format's own bytes. `dimensions` gets the
    // array's dimension count.
    static Read ReadArray(int32_t width, int32_t height, const QByteArray& format, const Variant& data,
                          std::vector<uint8_t>* source, int* dimensions);
    // Converts width x height pixels of `format` into RGBA (4 letters) or
    // RGB (3 letters); false with `error` saying why for a map ImageMagick
    // does not take.
    static bool Convert(int32_t width, int32_t height, const QByteArray& format, const std::vector<uint8_t>& source,
                        std::vector<uint8_t>* out, QString* error);
    // The bytes per pixel of a format; 0 for one that is neither 3 nor 4 letters.
    static int BytesPerPixel(const QByteArray& format);
    // B x width x height; 0 for sizes out of range.
    static std::size_t ExpectedBytes(int32_t width, int32_t height, const QByteArray& format);

private:
    static bool Read3D(int32_t width, int32_t height, int bytesPerPixel, const std::vector<Variant>& elements,
                       std::vector<uint8_t>* source);
    static void FromYuva(std::vector<uint8_t>* pixels);
    static void FromBgra(std::vector<uint8_t>* pixels);
};

} // namespace orvia::automation
