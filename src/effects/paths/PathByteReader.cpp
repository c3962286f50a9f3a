#include "effects/paths/PathByteReader.h"

#include "effects/paths/PathCodes.h"

#include <cstring>

using orvia::paths::PATH_E_BADDATA;

int32_t CPathByteReader::Read(void* out, size_t count)
{
    if (count > m_left) {
        return PATH_E_BADDATA;
    }
    if (count > 0) {
        std::memcpy(out, m_data, count);
        m_data += count;
        m_left -= count;
    }
    return 0;
}

int32_t CPathByteReader::ReadUInt32(uint32_t* out)
{
    uint8_t bytes[4];
    const int32_t hr = Read(bytes, sizeof bytes);
    if (hr != 0) {
        return hr;
    }
    *out = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return 0;
}

int32_t CPathByteReader::ReadInt32(int32_t* out)
{
    uint32_t word = 0;
    const int32_t hr = ReadUInt32(&word);
    if (hr == 0) {
        *out = static_cast<int32_t>(word);
    }
    return hr;
}

int32_t CPathByteReader::ReadFloat(float* out)
{
    uint32_t word = 0;
    const int32_t hr = ReadUInt32(&word);
    if (hr == 0) {
        std::memcpy(out, &word, sizeof word);
    }
    return hr;
}

int32_t CPathByteReader::Peek(uint8_t* out) const
{
    if (m_left == 0) {
        return PATH_E_BADDATA;
    }
    *out = *m_data;
    return 0;
}
