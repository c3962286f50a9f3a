#pragma once

// CGLArrayArguments: the array arguments and results of the OpenGL proxy,
// sized by what the OpenGL call reads or writes, never by what the caller
// says. An argument that is no array of numbers raises eorvErrInvalidArgument;
// one with fewer values than the call reads raises eorvErrNotEnoughValues.
// The counts and sizes come from the call and its pname, format and type.

#include "platform/dispatch/Variant.h"

#include <cstdint>
#include <vector>

namespace orvia::automation {

class CGLArrayArguments
{
public:
    // The largest paramCount a state query takes, and the largest picture
    // (in pixels a side) the pixel calls take: beyond them the argument is
    // invalid, not a request to allocate.
    static constexpr int32_t kMaxParamCount = 4096;
    static constexpr int32_t kMaxPictureSide = 16384;
    // The values OpenGL writes for any state pname but the lists whose
    // length is another query (compressed formats): a 4 x 4 matrix.
    static constexpr int32_t kMostStateValues = 16;

    // The first `count` values of `array` as floats, doubles or 32-bit integers.
    static std::vector<float> Floats(const Variant& array, size_t count);
    static std::vector<double> Doubles(const Variant& array, size_t count);
    static std::vector<int32_t> Integers(const Variant& array, size_t count);
    // The bytes of `array` in storage order: each element as many bytes
    // (little-endian) as its kind holds.
    static std::vector<uint8_t> Bytes(const Variant& array);

    // How many floats Materialfv reads for `pname`; 0 for a pname it does not take.
    static size_t MaterialValues(uint32_t pname);
    // Components of a pixel `format` and bytes of a component `type`; 0 for
    // a format or type the pixel calls do not take.
    static int32_t FormatComponents(uint32_t format);
    static int32_t TypeBytes(uint32_t type);
    // The bytes OpenGL reads or writes for a width x height picture in rows
    // aligned to `alignment` (the last row unpadded); raises
    // eorvErrInvalidArgument for a size, format or type it does not take.
    static size_t PictureBytes(int32_t width, int32_t height, uint32_t format, uint32_t type, int32_t alignment);
    // The bytes of one tightly packed row.
    static size_t RowBytes(int32_t width, uint32_t format, uint32_t type);

    // Raise the proxy's two argument errors.
    [[noreturn]] static void NotEnoughValues();
    [[noreturn]] static void InvalidArgument();
};

} // namespace orvia::automation
