#pragma once

// CPathByteWriter: collects the bytes of a path data stream in a chain of
// blocks of 512 data bytes each and hands them over as a byte array value
// (VT_ARRAY | VT_UI1) to a target it was given. Words are little-endian.

#include "platform/dispatch/Variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

class CPathByteWriter
{
public:
    static constexpr size_t kBlockSize = 512;

    // `target` (may be null) receives the bytes at ToVariant.
    explicit CPathByteWriter(orvia::Variant* target = nullptr) : m_target(target) {}

    int32_t Write(const void* data, size_t count);
    int32_t WriteUInt32(uint32_t value);
    int32_t WriteInt32(int32_t value) { return WriteUInt32(static_cast<uint32_t>(value)); }
    int32_t WriteFloat(float value);
    size_t Size() const { return m_size; }

    // Without a target or without bytes: nothing, 0. Otherwise the target
    // becomes a VT_ARRAY | VT_UI1 of every byte in order; the blocks are
    // freed and the target forgotten.
    int32_t ToVariant();

private:
    struct Block
    {
        std::array<uint8_t, kBlockSize> bytes{};
        size_t free = kBlockSize;
    };

    orvia::Variant* m_target; // not owned
    std::list<Block> m_blocks;
    size_t m_size = 0;
};
