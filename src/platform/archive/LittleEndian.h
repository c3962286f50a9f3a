#pragma once

// Little-endian fields read from memory (picture headers, records, shared
// blocks, message files): p points at the field's first byte.

#include <cstdint>

namespace orvia {

inline uint16_t ReadLittleEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t ReadLittleEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

} // namespace orvia
