#include "objects2d/PackedDib.h"

#include "platform/archive/LittleEndian.h"

#include <cstring>
#include <limits>

namespace orvia {

namespace {

bool Fail(std::string* reason, std::string text)
{
    if (reason)
        *reason = std::move(text);
    return false;
}

} // namespace

bool PackedDib::Parse(const void* data, size_t size, std::string* reason)
{
    const auto* p = static_cast<const uint8_t*>(data);
    *this = PackedDib{};
    if (!p)
        return Fail(reason, "no DIB");
    if (size >= 12) {
        headerWidth = static_cast<int32_t>(ReadLittleEndian32(p + 4));
        headerHeight = static_cast<int32_t>(ReadLittleEndian32(p + 8));
    }
    if (size < kCoreHeaderSize)
        return Fail(reason, "the DIB is shorter than its header");
    const uint32_t headerSize = ReadLittleEndian32(p);
    if (headerSize < kCoreHeaderSize || headerSize > size)
        return Fail(reason, "header size " + std::to_string(headerSize) + " does not fit the DIB");

    planes = ReadLittleEndian16(p + 12);
    bitCount = ReadLittleEndian16(p + 14);
    compression = ReadLittleEndian32(p + 16);
    sizeImage = ReadLittleEndian32(p + 20);
    colourCount = ReadLittleEndian32(p + 32);
    if (headerWidth < 1 || headerHeight == 0 || headerHeight == std::numeric_limits<int32_t>::min())
        return Fail(reason, "bad image size");
    width = headerWidth;
    height = headerHeight < 0 ? -headerHeight : headerHeight;
    topDown = headerHeight < 0;
    if (planes != 1)
        return Fail(reason, std::to_string(planes) + " planes");
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return Fail(reason, "bit count " + std::to_string(bitCount));
    }
    if (compression != kRGB && !(compression == kBitFields && (bitCount == 16 || bitCount == 32)))
        return Fail(reason, "compression " + std::to_string(compression) + " is not supported");

    // Colour masks: after a short header, or inside a longer one.
    uint64_t offset = headerSize;
    if (compression == kBitFields) {
        const uint64_t masksAt = headerSize == kCoreHeaderSize ? headerSize : kCoreHeaderSize;
        if (masksAt + 12 > size)
            return Fail(reason, "the colour masks run past the end of the DIB");
        if (headerSize == kCoreHeaderSize)
            offset += 12;
        // 32-bit pixels are taken as B, G, R(, A) bytes; other masks would
        // need a conversion that nothing here does.
        if (bitCount == 32 &&
            (ReadLittleEndian32(p + masksAt) != 0x00FF0000u || ReadLittleEndian32(p + masksAt + 4) != 0x0000FF00u ||
             ReadLittleEndian32(p + masksAt + 8) != 0x000000FFu))
            return Fail(reason, "colour masks other than B, G, R bytes");
    }

    const uint64_t tableMax = bitCount <= 8 ? uint64_t{1} << bitCount : std::numeric_limits<uint32_t>::max();
    uint64_t entries = colourCount;
    if (bitCount <= 8 && entries == 0)
        entries = tableMax;
    if (entries > tableMax)
        return Fail(reason, std::to_string(colourCount) + " colours for " + std::to_string(bitCount) + " bits");
    offset += entries * 4;
    if (offset > size)
        return Fail(reason, "the colour table runs past the end of the DIB");

    const uint64_t stride = (uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(bitCount) + 31) / 32 * 4;
    const uint64_t needed = stride * static_cast<uint64_t>(height);
    if (needed > size - offset)
        return Fail(reason, "the bits run past the end of the DIB (" + std::to_string(needed) + " bytes needed, " +
                                std::to_string(size - offset) + " there)");
    if (sizeImage != 0 && sizeImage < needed)
        return Fail(reason, "image size " + std::to_string(sizeImage) + " is smaller than its rows (" +
                                std::to_string(needed) + " bytes)");
    colourCount = static_cast<uint32_t>(entries);
    rowBytes = static_cast<size_t>(stride);
    bits = p + offset;
    return true;
}

} // namespace orvia
