#include "media/decoders/AvRingBuffer.h"

namespace orvia {

HRESULT CAvRingBuffer::SetCurrent(int32_t index)
{
    std::lock_guard lock(m_lock);
    HRESULT result = S_FALSE;
    if (m_current >= 0 && m_current != index)
        result = PutEmpty(m_current);
    m_current = index;
    return result;
}

int32_t CAvRingBuffer::GetCurrent() const
{
    std::lock_guard lock(m_lock);
    return m_current;
}

int32_t CAvRingBuffer::GetFrame(int32_t frame)
{
    std::lock_guard lock(m_lock);
    if (m_current >= 0) {
        const Slot* held = GetSlot(m_current);
        if (held && held->frame == frame)
            return m_current;
    }
    int32_t found = -1;
    for (int32_t index = GetFull(0); index >= 0; index = GetFull(0)) {
        if (GetSlot(index)->frame == frame) {
            found = index;
            break;
        }
        PutEmpty(index);
    }
    SetCurrent(found);
    return found;
}

void CAvRingBuffer::Destroy()
{
    std::lock_guard lock(m_lock);
    m_current = -1;
    CPixelRingBuffer::Destroy();
}

} // namespace orvia
