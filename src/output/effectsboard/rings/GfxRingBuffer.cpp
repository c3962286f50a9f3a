#include "output/effectsboard/rings/GfxRingBuffer.h"

#include "media/ipc/PixelBuffer.h"
#include "output/effectsboard/EffectsBoardVocabulary.h"

namespace orvia {

bool CGfxRingBuffer::Create(int32_t standard, uint32_t flags, int32_t framestores)
{
    VexoStandardInfo info;
    if (!GetVexoStandardInfo(standard, &info) || info.height <= 0 || framestores <= 0)
        return false;
    const int32_t slotCount = 2 * framestores;
    if (IsCreated() && GetSlotCount() == slotCount) {
        Flush();
        m_onAir = nullptr;
        return true;
    }
    Destroy();
    if (Failed(CRingBuffer::Create(static_cast<uint32_t>(slotCount), kSingleFull)))
        return false;
    m_createFlags = flags & ~CPixelBuffer::kForceAllocation;
    m_records.resize(static_cast<size_t>(slotCount));
    for (int32_t slot = 0; slot < slotCount; ++slot) {
        CGfxBuffer& record = m_records[static_cast<size_t>(slot)];
        record.slot = slot;
        record.frame = -1;
        record.address.channel = 0;
        record.address.framestore = static_cast<uint8_t>(slot % framestores);
        record.address.firstLine = static_cast<uint16_t>(slot < framestores ? 0 : info.height + 2);
    }
    return true;
}

bool CGfxRingBuffer::SelectOnAir(const GfxFramestoreAddress& address)
{
    for (CGfxBuffer& record : m_records) {
        record.address.channel = address.channel;
        if (record.address.framestore == address.framestore && record.address.firstLine == address.firstLine) {
            m_onAir = &record;
            TakeEmptySlot(record.slot);
        }
    }
    return true;
}

CGfxBuffer* CGfxRingBuffer::GetBuffer(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(m_records.size()))
        return nullptr;
    return &m_records[static_cast<size_t>(slot)];
}

bool CGfxRingBuffer::SetOnAir(CGfxBuffer* buffer)
{
    m_onAir = buffer;
    return true;
}

HRESULT CGfxRingBuffer::ClearHidden()
{
    HRESULT result = S_OK;
    if (!m_clearer)
        return E_POINTER;
    for (const CGfxBuffer& record : m_records)
        if (&record != m_onAir)
            result = m_clearer(record);
    return result;
}

void CGfxRingBuffer::Destroy()
{
    m_records.clear();
    m_onAir = nullptr;
    CRingBuffer::Destroy();
}

void CGfxRingBuffer::Reset()
{
    Destroy();
    m_createFlags = 0;
    CRingBuffer::Reset();
}

} // namespace orvia
