#pragma once

// CZeroedMemory: a block of zeroed bytes of one owner, taken from the system
// as zero pages (calloc): a frame-sized block costs nothing until its pages
// are first written, where a zero-filled vector writes every byte at once
// (tens of milliseconds for a ring of 1080 frames, on the thread that reads a
// message).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace orvia {

class CZeroedMemory
{
public:
    // `size` zeroed bytes in place of the block held; false (and empty) when
    // they cannot be had.
    bool Allocate(size_t size)
    {
        m_block.reset(size > 0 ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr);
        m_size = m_block ? size : 0;
        return size == 0 || m_block != nullptr;
    }
    void Clear()
    {
        m_block.reset();
        m_size = 0;
    }
    uint8_t* Data() const { return m_block.get(); }
    size_t Size() const { return m_size; }
    bool IsEmpty() const { return m_size == 0; }

private:
    struct FreeBlock
    {
        void operator()(uint8_t* block) const { std::free(block); }
    };
    std::unique_ptr<uint8_t, FreeBlock> m_block;
    size_t m_size = 0;
};

} // namespace orvia
