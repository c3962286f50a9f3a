#include "media/ipc/PixelRingBuffer.h"

#include "media/ipc/FrameBufferSharedMemory.h"

namespace orvia {

bool CPixelRingBuffer::Fits(const uint8_t* base, size_t bytes, uint32_t flags, int32_t count) const
{
    return !m_slots.empty() && GetFlags() == flags && GetSlotCount() >= count && m_slotSize == bytes &&
           (base == nullptr || m_slots.front()->GetMemory() == base);
}

HRESULT CPixelRingBuffer::Create(size_t bytes, uint32_t flags, int32_t count)
{
    if (bytes == 0 || count < 1)
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    const bool bufferObjects = (flags & CPixelBuffer::kBufferObject) != 0;
    if ((bufferObjects || !m_ownMemory.IsEmpty()) && Fits(nullptr, bytes, flags, count)) {
        Flush();
        return S_OK;
    }
    if (bufferObjects) {
        // Each slot a buffer object of its own, made on this thread's context.
        m_ownMemory.Clear();
        return Build(nullptr, bytes, flags, count);
    }
    // Zero pages: the slots' memory is written first by their producer.
    if (!m_ownMemory.Allocate(bytes * static_cast<size_t>(count))) {
        Destroy();
        return E_OUTOFMEMORY;
    }
    return Build(m_ownMemory.Data(), bytes, flags, count);
}

HRESULT CPixelRingBuffer::CreateOnMemory(uint8_t* base, size_t bytes, uint32_t flags, int32_t count)
{
    if (!base || bytes == 0 || count < 1)
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    if (m_ownMemory.IsEmpty() && Fits(base, bytes, flags & ~CPixelBuffer::kBufferObject, count)) {
        Flush();
        return S_OK;
    }
    m_ownMemory.Clear();
    // Memory of another owner is never a buffer object.
    return Build(base, bytes, flags & ~CPixelBuffer::kBufferObject, count);
}

HRESULT CPixelRingBuffer::CreateShared(const CFrameBufferSharedMemory& shared, uint32_t flags)
{
    if (!shared.IsValid() || shared.GetFrameCount() < 1 || shared.GetFrameSize() == 0)
        return E_INVALIDARG;
    return CreateOnMemory(shared.GetBase(), shared.GetFrameSize(), flags, shared.GetFrameCount());
}

std::unique_ptr<CPixelBuffer> CPixelRingBuffer::MakeSlotBuffer()
{
    return std::make_unique<CPixelBuffer>();
}

HRESULT CPixelRingBuffer::Build(uint8_t* base, size_t bytes, uint32_t flags, int32_t count)
{
    const HRESULT made = CRingBuffer::Create(static_cast<uint32_t>(count), flags);
    if (Failed(made))
        return made;
    std::vector<std::unique_ptr<CPixelBuffer>> slots;
    slots.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<CPixelBuffer> buffer = MakeSlotBuffer();
        // Slots in a block get their part of it; others make their own storage.
        const uint32_t bufferFlags = base ? (flags | CPixelBuffer::kExternalMemory) : flags;
        const HRESULT allocated = buffer->Allocate(bytes, bufferFlags);
        if (Failed(allocated)) {
            Destroy();
            return allocated;
        }
        if (base)
            buffer->SetExternalMemory(base + bytes * static_cast<size_t>(i));
        buffer->SetOwner(this, i);
        slots.push_back(std::move(buffer));
    }
    // A buffer object stays bound after it was made.
    if (!slots.empty())
        slots.back()->Bind(false);
    m_slots = std::move(slots);
    m_slotSize = bytes;
    return S_OK;
}

void CPixelRingBuffer::Destroy()
{
    std::lock_guard lock(m_lock);
    CRingBuffer::Destroy();
    m_slots.clear();
    m_ownMemory.Clear();
    m_slotSize = 0;
}

void CPixelRingBuffer::Reset()
{
    std::lock_guard lock(m_lock);
    CRingBuffer::Reset();
    for (const auto& slot : m_slots)
        slot->SetFrameTag(CPixelBuffer::kNoFrame);
}

size_t CPixelRingBuffer::GetSlotSize() const
{
    std::lock_guard lock(m_lock);
    return m_slotSize;
}

CPixelBuffer* CPixelRingBuffer::GetBuffer(int32_t index)
{
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_slots.size()))
        return nullptr;
    return m_slots[static_cast<size_t>(index)].get();
}

bool CPixelRingBuffer::Write(int32_t index, const void* source, size_t size)
{
    CPixelBuffer* slot = GetBuffer(index);
    return slot && slot->Write(source, size);
}

} // namespace orvia
