#pragma once

// CPlexStr: the header of a block in a chain of string blocks: three 32-bit
// words, with the block's data directly behind them. A CPlexStr only makes
// sense at the start of a buffer that holds its data; assignment copies the
// header words, never the data.

#include <cstdint>

class CPlexStr
{
public:
    CPlexStr() = default;
    CPlexStr(const CPlexStr&) = default;
    CPlexStr& operator=(const CPlexStr&) = default;

    // The address just past the header.
    void* data() { return this + 1; }
    const void* data() const { return this + 1; }

    uint32_t m_dwHeader[3] = {0, 0, 0};
};

static_assert(sizeof(CPlexStr) == 12);
