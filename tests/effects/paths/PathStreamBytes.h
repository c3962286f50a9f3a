#pragma once

// Builds path data streams byte by byte for the path tests.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace orvia::test::paths {

class StreamBytes
{
public:
    StreamBytes& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    StreamBytes& F32(float value)
    {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return U32(word);
    }
    StreamBytes& Header(uint32_t version = 3) { return U32(0xD0DAD0DAu).U32(version).U32(1); }
    StreamBytes& String(int32_t length, std::initializer_list<char16_t> units)
    {
        U32(0).U32(0).U32(static_cast<uint32_t>(length));
        for (char16_t unit : units) {
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        return *this;
    }
    StreamBytes& Segment(uint32_t kind, std::initializer_list<float> params, uint32_t axis, uint32_t join)
    {
        U32(kind).U32(0);
        for (float p : params) {
            F32(p);
        }
        return U32(axis).U32(join);
    }

    std::vector<uint8_t> bytes;
};

} // namespace orvia::test::paths
