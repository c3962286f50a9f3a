#include "output/virtual/PixelRingBuffer.h"

#include <chrono>

namespace orvia {

bool CPixelRingBuffer::Create(size_t bytes, uint32_t flags, int32_t count)
{
    if (bytes == 0 || count < 1)
        return false;
    std::vector<uint8_t> memory(bytes * static_cast<size_t>(count));
    uint8_t* base = memory.data();
    std::lock_guard lock(m_lock);
    m_ownMemory = std::move(memory);
    return Build(base, bytes, flags, count);
}

bool CPixelRingBuffer::CreateOnMemory(uint8_t* base, size_t bytes, uint32_t flags, int32_t count)
{
    if (!base || bytes == 0 || count < 1)
        return false;
    std::lock_guard lock(m_lock);
    m_ownMemory.clear();
    return Build(base, bytes, flags, count);
}

bool CPixelRingBuffer::Build(uint8_t* base, size_t bytes, uint32_t flags, int32_t count)
{
    m_slots.assign(static_cast<size_t>(count), Slot{});
    m_empty.clear();
    m_full.clear();
    for (int32_t i = 0; i < count; ++i) {
        m_slots[static_cast<size_t>(i)] = {base + bytes * static_cast<size_t>(i), bytes, -1};
        m_empty.push_back(i);
    }
    m_slotSize = bytes;
    m_oneDeep = (flags & kOneDeep) != 0;
    m_aborted = false;
    m_changed.notify_all();
    return true;
}

CPixelRingBuffer::Slot* CPixelRingBuffer::GetSlot(int32_t index)
{
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_slots.size()))
        return nullptr;
    return &m_slots[static_cast<size_t>(index)];
}

int32_t CPixelRingBuffer::GetEmpty(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return m_aborted || !m_empty.empty(); }) ||
        m_aborted)
        return -1;
    const int32_t index = m_empty.front();
    m_empty.pop_front();
    return index;
}

HRESULT CPixelRingBuffer::PutFull(int32_t index, uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_slots.size()))
        return E_INVALIDARG;
    if (m_oneDeep &&
        !m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return m_aborted || m_full.empty(); }))
        return E_ABORT;
    if (m_aborted) {
        m_empty.push_back(index);
        return E_ABORT;
    }
    m_full.push_back(index);
    m_changed.notify_all();
    return S_OK;
}

int32_t CPixelRingBuffer::GetFull(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return m_aborted || !m_full.empty(); }) ||
        m_aborted)
        return -1;
    const int32_t index = m_full.front();
    m_full.pop_front();
    m_changed.notify_all();
    return index;
}

void CPixelRingBuffer::PutEmpty(int32_t index)
{
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_slots.size()))
        return;
    m_empty.push_back(index);
    m_changed.notify_all();
}

int32_t CPixelRingBuffer::DiscardFull()
{
    std::lock_guard lock(m_lock);
    const auto count = static_cast<int32_t>(m_full.size());
    for (int32_t index : m_full)
        m_empty.push_back(index);
    m_full.clear();
    m_changed.notify_all();
    return count;
}

int32_t CPixelRingBuffer::GetFullCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int32_t>(m_full.size());
}

void CPixelRingBuffer::Abort()
{
    std::lock_guard lock(m_lock);
    m_aborted = true;
    m_changed.notify_all();
}

void CPixelRingBuffer::Reset()
{
    std::lock_guard lock(m_lock);
    m_aborted = false;
    m_empty.clear();
    m_full.clear();
    for (int32_t i = 0; i < static_cast<int32_t>(m_slots.size()); ++i) {
        m_slots[static_cast<size_t>(i)].frame = -1;
        m_empty.push_back(i);
    }
    m_changed.notify_all();
}

} // namespace orvia
