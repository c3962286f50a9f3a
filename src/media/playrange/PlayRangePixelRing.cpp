#include "media/playrange/PlayRangePixelRing.h"

#include "media/ipc/PixelBuffer.h"

namespace orvia {

bool CPlayRangePixelRing::Create(int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t mode, int32_t slots)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0 || slots <= 0)
        return false;
    const size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerPixel);
    // The slots are plain memory the host reads: no buffer objects.
    const uint32_t flags = (mode & ~CPixelBuffer::kBufferObject) | CPixelBuffer::kOwnMemory;
    if (Failed(m_ring.Create(bytes, flags, slots)))
        return false;
    m_width = width;
    m_height = height;
    return true;
}

int32_t CPlayRangePixelRing::IndexOf(const uint8_t* slot)
{
    if (!slot)
        return -1;
    for (int32_t index = 0; index < m_ring.GetSlotCount(); ++index) {
        const CPixelBuffer* buffer = m_ring.GetBuffer(index);
        if (buffer && buffer->GetMemory() == slot)
            return index;
    }
    return -1;
}

uint8_t* CPlayRangePixelRing::GetEmpty(uint32_t timeoutMs)
{
    const int32_t index = m_ring.GetEmpty(timeoutMs);
    CPixelBuffer* buffer = index >= 0 ? m_ring.GetBuffer(index) : nullptr;
    return buffer ? buffer->GetMemory() : nullptr;
}

HRESULT CPlayRangePixelRing::PutFull(uint8_t* slot, uint32_t tag, uint32_t timeoutMs)
{
    const int32_t index = IndexOf(slot);
    if (index < 0)
        return E_INVALIDARG;
    m_ring.GetBuffer(index)->SetFrameTag(static_cast<int32_t>(tag));
    return m_ring.PutFull(index, timeoutMs);
}

uint8_t* CPlayRangePixelRing::GetFull(uint32_t timeoutMs, uint32_t* tag)
{
    const int32_t index = m_ring.GetFull(timeoutMs);
    CPixelBuffer* buffer = index >= 0 ? m_ring.GetBuffer(index) : nullptr;
    if (!buffer)
        return nullptr;
    if (tag)
        *tag = static_cast<uint32_t>(buffer->GetFrameTag());
    return buffer->GetMemory();
}

HRESULT CPlayRangePixelRing::PutEmpty(uint8_t* slot)
{
    const int32_t index = IndexOf(slot);
    return index < 0 ? E_INVALIDARG : m_ring.PutEmpty(index);
}

std::unique_ptr<IPlayRangeRing> CPlayRangeRingMaker::Make()
{
    return std::make_unique<CPlayRangePixelRing>();
}

} // namespace orvia
