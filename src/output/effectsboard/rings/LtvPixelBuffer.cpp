#include "output/effectsboard/rings/LtvPixelBuffer.h"

#include "output/effectsboard/rings/LtvPixelRingBuffer.h"

namespace orvia {

HRESULT CLtvPixelBuffer::AllocateStorage(size_t size, uint32_t flags)
{
    const HRESULT result = Allocate(size, flags);
    if (Succeeded(result))
        m_storageSize = size;
    return result;
}

void CLtvPixelBuffer::Reset()
{
    Clear();
    m_storageSize = 0;
    m_format = 0;
    m_standard = -1;
    m_stream = 0;
}

bool CLtvPixelBuffer::IsSameAs(const CLtvPixelBuffer& other) const
{
    return GetSize() == other.GetSize() && GetFlags() == other.GetFlags() && m_standard == other.m_standard;
}

void CLtvPixelBuffer::Attach(CLtvPixelRingBuffer* ring, int32_t slot, int32_t stream, int32_t standard,
                             int32_t format)
{
    SetOwner(ring, slot);
    m_ring = ring;
    m_slot = slot;
    m_stream = stream;
    m_standard = standard;
    m_format = format;
}

CLtvPixelBuffer* CLtvPixelBuffer::NextStream() const
{
    return m_ring ? m_ring->GetBuffer(m_slot, m_stream + 1) : nullptr;
}

CLtvPixelBuffer* CLtvPixelBuffer::PreviousStream() const
{
    return m_ring && m_stream > 0 ? m_ring->GetBuffer(m_slot, m_stream - 1) : nullptr;
}

CLtvPixelBuffer* CLtvPixelBuffer::StreamBuffer(int32_t stream)
{
    if (stream < 0 || stream >= StreamCount())
        return nullptr;
    if (stream == m_stream)
        return this;
    return m_ring ? m_ring->GetBuffer(m_slot, stream) : nullptr;
}

int32_t CLtvPixelBuffer::StreamCount() const
{
    return m_ring ? m_ring->StreamCount() : 1;
}

} // namespace orvia
