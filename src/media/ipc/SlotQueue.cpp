#include "media/ipc/SlotQueue.h"

namespace orvia {

void CSlotQueue::Reset(uint32_t capacity)
{
    m_indices.assign(capacity, -1);
    Clear();
}

void CSlotQueue::Clear()
{
    m_head = 0;
    m_count = 0;
}

uint32_t CSlotQueue::At(uint32_t position) const
{
    return (m_head + position) % static_cast<uint32_t>(m_indices.size());
}

int32_t CSlotQueue::Front() const
{
    return m_count > 0 ? m_indices[m_head] : -1;
}

void CSlotQueue::PopFront()
{
    if (m_count == 0)
        return;
    m_head = At(1);
    --m_count;
}

bool CSlotQueue::PushBack(int32_t index)
{
    if (m_count >= m_indices.size())
        return false;
    m_indices[At(m_count)] = index;
    ++m_count;
    return true;
}

int32_t CSlotQueue::Find(int32_t index) const
{
    for (uint32_t position = 0; position < m_count; ++position) {
        if (m_indices[At(position)] == index)
            return static_cast<int32_t>(position);
    }
    return -1;
}

void CSlotQueue::RotateToFront(int32_t position)
{
    if (position <= 0 || static_cast<uint32_t>(position) >= m_count)
        return;
    for (int32_t moved = 0; moved < position; ++moved) {
        const int32_t front = Front();
        PopFront();
        PushBack(front);
    }
}

} // namespace orvia
