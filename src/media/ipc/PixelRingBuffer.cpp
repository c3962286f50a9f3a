#include "media/ipc/PixelRingBuffer.h"

#include "media/ipc/FastMemCopy.h"
#include "media/ipc/FrameBufferSharedMemory.h"

namespace orvia {

bool CPixelRingBuffer::Fits(const uint8_t* base, size_t bytes, uint32_t flags, int32_t count) const
{
    return !m_slots.empty() && GetFlags() == flags && GetSlotCount() >= count && m_slotSize == bytes &&
           (base == nullptr || m_slots.front().data == base);
}

HRESULT CPixelRingBuffer::Create(size_t bytes, uint32_t flags, int32_t count)
{
    if (bytes == 0 || count < 1)
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    if (!m_ownMemory.empty() && Fits(nullptr, bytes, flags, count)) {
        Flush();
        return S_OK;
    }
    std::vector<uint8_t> memory;
    try {
        memory.resize(bytes * static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        Destroy();
        return E_OUTOFMEMORY;
    }
    uint8_t* base = memory.data();
    m_ownMemory = std::move(memory);
    return Build(base, bytes, flags, count);
}

HRESULT CPixelRingBuffer::CreateOnMemory(uint8_t* base, size_t bytes, uint32_t flags, int32_t count)
{
    if (!base || bytes == 0 || count < 1)
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    if (m_ownMemory.empty() && Fits(base, bytes, flags, count)) {
        Flush();
        return S_OK;
    }
    m_ownMemory.clear();
    return Build(base, bytes, flags, count);
}

HRESULT CPixelRingBuffer::CreateShared(const CFrameBufferSharedMemory& shared, uint32_t flags)
{
    if (!shared.IsValid() || shared.GetFrameCount() < 1 || shared.GetFrameSize() == 0)
        return E_INVALIDARG;
    return CreateOnMemory(shared.GetBase(), shared.GetFrameSize(), flags, shared.GetFrameCount());
}

HRESULT CPixelRingBuffer::Build(uint8_t* base, size_t bytes, uint32_t flags, int32_t count)
{
    const HRESULT made = CRingBuffer::Create(static_cast<uint32_t>(count), flags);
    if (Failed(made))
        return made;
    m_slots.assign(static_cast<size_t>(count), Slot{});
    for (int32_t i = 0; i < count; ++i)
        m_slots[static_cast<size_t>(i)] = {base + bytes * static_cast<size_t>(i), bytes, -1};
    m_slotSize = bytes;
    return S_OK;
}

void CPixelRingBuffer::Destroy()
{
    std::lock_guard lock(m_lock);
    CRingBuffer::Destroy();
    m_slots.clear();
    m_ownMemory.clear();
    m_slotSize = 0;
}

void CPixelRingBuffer::Reset()
{
    std::lock_guard lock(m_lock);
    CRingBuffer::Reset();
    for (Slot& slot : m_slots)
        slot.frame = -1;
}

size_t CPixelRingBuffer::GetSlotSize() const
{
    std::lock_guard lock(m_lock);
    return m_slotSize;
}

CPixelRingBuffer::Slot* CPixelRingBuffer::GetSlot(int32_t index)
{
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_slots.size()))
        return nullptr;
    return &m_slots[static_cast<size_t>(index)];
}

bool CPixelRingBuffer::Write(int32_t index, const void* source, size_t size)
{
    Slot* slot = GetSlot(index);
    if (!source || !slot || !slot->data || size > slot->size)
        return false;
    FastMemCopy(slot->data, source, size == 0 ? slot->size : size);
    return true;
}

} // namespace orvia
