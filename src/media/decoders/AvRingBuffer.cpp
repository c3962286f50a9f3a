#include "media/decoders/AvRingBuffer.h"

namespace orvia {

HRESULT CAvRingBuffer::SetCurrent(int32_t index)
{
    std::lock_guard lock(m_lock);
    HRESULT result = S_FALSE;
    if (m_current >= 0 && m_current != index) {
        // The fetcher's buffer goes back to the ring it came from.
        if (CPixelBuffer* held = GetBuffer(m_current))
            result = held->Release();
    }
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
        const CPixelBuffer* held = GetBuffer(m_current);
        if (held && held->GetFrameTag() == frame)
            return m_current;
    }
    int32_t found = -1;
    for (int32_t index = GetFull(0); index >= 0; index = GetFull(0)) {
        if (GetBuffer(index)->GetFrameTag() == frame) {
            found = index;
            break;
        }
        PutEmpty(index);
    }
    SetCurrent(found);
    return found;
}

int32_t CAvRingBuffer::GetFrameOrNewest(int32_t frame, bool& exact)
{
    std::lock_guard lock(m_lock);
    exact = false;
    if (m_current >= 0) {
        const CPixelBuffer* held = GetBuffer(m_current);
        if (held && held->GetFrameTag() == frame) {
            exact = true;
            return m_current;
        }
    }
    int32_t newest = -1;
    for (int32_t index = GetFull(0); index >= 0; index = GetFull(0)) {
        if (newest >= 0)
            PutEmpty(newest);
        newest = index;
        if (GetBuffer(index)->GetFrameTag() == frame) {
            exact = true;
            break;
        }
    }
    if (newest >= 0)
        SetCurrent(newest);
    return newest;
}

bool CAvRingBuffer::Holds(int32_t frame)
{
    std::lock_guard lock(m_lock);
    for (int32_t index = 0; index < GetSlotCount(); ++index) {
        const bool inPlay = index == m_current || GetSlotState(index) == kQueuedFull;
        if (inPlay && GetBuffer(index)->GetFrameTag() == frame)
            return true;
    }
    return false;
}

void CAvRingBuffer::Destroy()
{
    std::lock_guard lock(m_lock);
    m_current = -1;
    CPixelRingBuffer::Destroy();
}

} // namespace orvia
