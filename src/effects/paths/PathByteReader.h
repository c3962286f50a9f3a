#pragma once

// CPathByteReader: reads a path data stream from a byte buffer it does not
// own. Every read is bounded by the bytes left: a read of more than are left
// fails with PATH_E_BADDATA and moves nothing. Words are little-endian.

#include <cstddef>
#include <cstdint>

class CPathByteReader
{
public:
    CPathByteReader(const uint8_t* data, size_t length) : m_data(data), m_left(data ? length : 0) {}

    int32_t Read(void* out, size_t count);
    int32_t ReadUInt32(uint32_t* out);
    int32_t ReadInt32(int32_t* out);
    int32_t ReadFloat(float* out);
    // The next byte without moving; PATH_E_BADDATA at the end.
    int32_t Peek(uint8_t* out) const;
    size_t Left() const { return m_left; }

private:
    const uint8_t* m_data; // not owned
    size_t m_left;
};
