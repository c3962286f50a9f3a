#pragma once

// CAudioChunkAssembler: a sound block put together from the chunks the media
// service hands over one at a time. The first chunk's header says how large
// the block is; it is checked (CAudioBlock::AnnouncedSize) before anything is
// allocated, and every chunk must be non-empty and no larger than the memory
// it came through. A bad chunk ends the assembly: what was gathered is freed.

#include "media/decoders/AudioBlock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

class CAudioChunkAssembler
{
public:
    enum class Step
    {
        NeedMore, // the block is not complete yet: ask for the next chunk
        Complete, // TakeBlock gives the block
        Refused,  // a chunk was not valid; everything gathered is gone
    };

    // `maxChunk`: the size of the memory the chunks arrive through.
    explicit CAudioChunkAssembler(size_t maxChunk) : m_maxChunk(maxChunk) {}

    // Adds the next chunk (`size` bytes, `available` of them readable at `chunk`).
    Step Add(const uint8_t* chunk, size_t size, size_t available);
    bool TakeBlock(CAudioBlock& block);
    size_t GetTotal() const { return m_total; }
    size_t GetReceived() const { return m_bytes.size(); }

private:
    Step Refuse();

    size_t m_maxChunk;
    size_t m_total = 0;
    std::vector<uint8_t> m_bytes;
    bool m_complete = false;
};

} // namespace orvia
