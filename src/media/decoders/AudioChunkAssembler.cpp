#include "media/decoders/AudioChunkAssembler.h"

#include <algorithm>

namespace orvia {

CAudioChunkAssembler::Step CAudioChunkAssembler::Refuse()
{
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_total = 0;
    m_complete = false;
    return Step::Refused;
}

CAudioChunkAssembler::Step CAudioChunkAssembler::Add(const uint8_t* chunk, size_t size, size_t available)
{
    if (m_complete || !chunk || size == 0 || size > m_maxChunk || size > available)
        return Refuse();
    if (m_total == 0) {
        m_total = CAudioBlock::AnnouncedSize(chunk, size);
        // Nothing is reserved for the announced size: the block grows only
        // with the bytes that really arrive.
        if (m_total == 0)
            return Refuse();
    }
    const size_t take = std::min(size, m_total - m_bytes.size());
    m_bytes.insert(m_bytes.end(), chunk, chunk + take);
    if (m_bytes.size() < m_total)
        return Step::NeedMore;
    m_complete = true;
    return Step::Complete;
}

bool CAudioChunkAssembler::TakeBlock(CAudioBlock& block)
{
    if (!m_complete || !CAudioBlock::FromBytes(m_bytes.data(), m_bytes.size(), block))
        return false;
    m_bytes.clear();
    m_complete = false;
    m_total = 0;
    return true;
}

} // namespace orvia
