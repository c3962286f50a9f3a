#include "output/effectsboard/rings/EventRingBuffer.h"

namespace orvia {

bool CEventRingBuffer::Create(int32_t count, uint32_t flags)
{
    if (count <= 0)
        return false;
    if (IsCreated() && GetSlotCount() == count) {
        Flush();
        return true;
    }
    Destroy();
    if (Failed(CRingBuffer::Create(static_cast<uint32_t>(count), kSingleFull | (flags & ~0x01u))))
        return false;
    m_records.resize(static_cast<size_t>(count));
    for (int32_t slot = 0; slot < count; ++slot)
        m_records[static_cast<size_t>(slot)] = CEventBuffer{slot, -1, 0};
    return true;
}

CEventBuffer* CEventRingBuffer::GetBuffer(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(m_records.size()))
        return nullptr;
    return &m_records[static_cast<size_t>(slot)];
}

void CEventRingBuffer::Destroy()
{
    m_records.clear();
    CRingBuffer::Destroy();
}

void CEventRingBuffer::Reset()
{
    Destroy();
    CRingBuffer::Reset();
}

} // namespace orvia
