#include "media/ipc/RingBuffer.h"

#include <chrono>

namespace orvia {

HRESULT CRingBuffer::Create(uint32_t count, uint32_t flags)
{
    if (count == 0)
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    m_states.assign(count, kQueuedEmpty);
    m_empty.Reset(count);
    m_full.Reset(count);
    for (uint32_t i = 0; i < count; ++i)
        m_empty.PushBack(static_cast<int32_t>(i));
    m_flags = flags;
    m_maxFull = (flags & kSingleFull) != 0 ? 1 : count;
    m_ringFullSignal = false;
    m_takenSignal = true;
    m_aborted = false;
    m_changed.notify_all();
    return S_OK;
}

void CRingBuffer::Destroy()
{
    std::lock_guard lock(m_lock);
    m_states.clear();
    m_empty.Reset(0);
    m_full.Reset(0);
    m_maxFull = 0;
    m_flags = 0;
    m_ringFullSignal = false;
    m_changed.notify_all();
}

bool CRingBuffer::IsCreated() const
{
    std::lock_guard lock(m_lock);
    return !m_states.empty();
}

int32_t CRingBuffer::GetSlotCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int32_t>(m_states.size());
}

uint32_t CRingBuffer::GetFlags() const
{
    std::lock_guard lock(m_lock);
    return m_flags;
}

template <typename Ready>
bool CRingBuffer::WaitUntil(std::unique_lock<std::recursive_mutex>& lock, uint32_t timeoutMs, Ready ready)
{
    auto done = [&] { return m_aborted || ready(); };
    if (timeoutMs == kWaitForever)
        m_changed.wait(lock, done);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done))
        return false;
    return !m_aborted;
}

int32_t CRingBuffer::GetEmpty(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (m_states.empty() || !WaitUntil(lock, timeoutMs, [this] { return !m_empty.IsEmpty(); }))
        return -1;
    const int32_t index = m_empty.Front();
    m_empty.PopFront();
    m_states[static_cast<size_t>(index)] = kHeldEmpty;
    // Only a peek waits for a take (for the taken signal): the waiters are
    // woken when the signal is new, not at every take (a consumer waiting
    // for a full slot would wake for nothing).
    const bool signalled = !m_takenSignal;
    m_takenSignal = true;
    if (signalled)
        m_changed.notify_all();
    return index;
}

int32_t CRingBuffer::PeekEmpty(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (m_states.empty())
        return -1;
    if (!WaitUntil(lock, timeoutMs, [this] { return m_takenSignal; }))
        return m_aborted ? -1 : static_cast<int32_t>(E_ABORT);
    // The signal is used up only by a peek that finds a slot: one that times
    // out keeps it, or the next peek would wait for a take that never comes
    // (the producer takes its next slot only after the peeker queued its frame).
    if (!WaitUntil(lock, timeoutMs, [this] { return !m_empty.IsEmpty(); }))
        return -1;
    m_takenSignal = false;
    return m_empty.Front();
}

void CRingBuffer::QueueEmpty(int32_t index)
{
    m_states[static_cast<size_t>(index)] = kQueuedEmpty;
    m_empty.PushBack(index);
}

HRESULT CRingBuffer::PutEmpty(int32_t index)
{
    std::lock_guard lock(m_lock);
    if (m_states.empty())
        return E_HANDLE;
    if (!IsValidIndex(index))
        return E_INVALIDARG;
    const SlotState state = m_states[static_cast<size_t>(index)];
    if (state != kHeldEmpty && state != kHeldFull)
        return S_FALSE;
    QueueEmpty(index);
    m_changed.notify_all();
    return S_OK;
}

int32_t CRingBuffer::GetFull(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (m_states.empty() || !WaitUntil(lock, timeoutMs, [this] { return !m_full.IsEmpty(); }))
        return -1;
    const int32_t index = m_full.Front();
    const bool wasAtMost = m_full.GetCount() >= m_maxFull;
    m_full.PopFront();
    m_states[static_cast<size_t>(index)] = kHeldFull;
    m_ringFullSignal = false;
    // A producer waiting for room in a single-full queue may go on; only
    // it waits for a take of a full slot, and only while the queue held
    // its most (a producer waiting for an empty slot would wake for nothing).
    if (wasAtMost)
        m_changed.notify_all();
    return index;
}

int32_t CRingBuffer::PeekFull(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (m_states.empty() || !WaitUntil(lock, timeoutMs, [this] { return !m_full.IsEmpty(); }))
        return -1;
    return m_full.Front();
}

HRESULT CRingBuffer::PutFull(int32_t index, uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (m_states.empty())
        return E_HANDLE;
    if (!IsValidIndex(index))
        return E_INVALIDARG;
    if (m_states[static_cast<size_t>(index)] != kHeldEmpty)
        return S_FALSE;
    const bool room = WaitUntil(lock, timeoutMs, [this] { return m_full.GetCount() < m_maxFull; });
    if (m_aborted) {
        QueueEmpty(index);
        m_changed.notify_all();
        return E_ABORT;
    }
    // The slot may have been drained by a Flush while this thread waited.
    if (!room || m_states[static_cast<size_t>(index)] != kHeldEmpty)
        return room ? S_FALSE : E_ABORT;
    m_states[static_cast<size_t>(index)] = kQueuedFull;
    m_full.PushBack(index);
    if (m_full.GetCount() >= m_maxFull)
        m_ringFullSignal = true;
    m_changed.notify_all();
    return S_OK;
}

bool CRingBuffer::IsFull()
{
    std::lock_guard lock(m_lock);
    const bool signalled = m_ringFullSignal;
    m_ringFullSignal = false;
    return signalled;
}

bool CRingBuffer::WaitFull(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    if (m_states.empty() || !WaitUntil(lock, timeoutMs, [this] { return m_ringFullSignal; }))
        return false;
    m_ringFullSignal = false;
    return true;
}

bool CRingBuffer::RotateEmptyTo(int32_t index)
{
    std::lock_guard lock(m_lock);
    const int32_t position = m_empty.Find(index);
    if (position < 0)
        return false;
    m_empty.RotateToFront(position);
    return true;
}

bool CRingBuffer::TakeEmptySlot(int32_t index)
{
    std::lock_guard lock(m_lock);
    if (!RotateEmptyTo(index))
        return false;
    return GetEmpty(0) == index;
}

bool CRingBuffer::DeferEmpty(int32_t index)
{
    std::lock_guard lock(m_lock);
    if (!RotateEmptyTo(index))
        return false;
    m_empty.PopFront();
    m_empty.PushBack(index);
    return true;
}

int32_t CRingBuffer::Flush()
{
    std::lock_guard lock(m_lock);
    const auto drained = static_cast<int32_t>(m_full.GetCount());
    const int32_t first = drained > 0 ? m_full.Front() : -1;
    while (!m_full.IsEmpty()) {
        QueueEmpty(m_full.Front());
        m_full.PopFront();
    }
    for (size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i] == kHeldEmpty || m_states[i] == kHeldFull)
            QueueEmpty(static_cast<int32_t>(i));
    }
    m_ringFullSignal = false;
    if (first >= 0)
        RotateEmptyTo(first);
    m_changed.notify_all();
    return drained;
}

int32_t CRingBuffer::DiscardFull()
{
    std::lock_guard lock(m_lock);
    const auto drained = static_cast<int32_t>(m_full.GetCount());
    while (!m_full.IsEmpty()) {
        QueueEmpty(m_full.Front());
        m_full.PopFront();
    }
    m_ringFullSignal = false;
    m_changed.notify_all();
    return drained;
}

int32_t CRingBuffer::GetFullCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int32_t>(m_full.GetCount());
}

int32_t CRingBuffer::GetEmptyCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int32_t>(m_empty.GetCount());
}

CRingBuffer::SlotState CRingBuffer::GetSlotState(int32_t index) const
{
    std::lock_guard lock(m_lock);
    return IsValidIndex(index) ? m_states[static_cast<size_t>(index)] : kQueuedEmpty;
}

void CRingBuffer::Abort()
{
    std::lock_guard lock(m_lock);
    m_aborted = true;
    m_changed.notify_all();
}

void CRingBuffer::Reset()
{
    std::lock_guard lock(m_lock);
    m_aborted = false;
    m_empty.Clear();
    m_full.Clear();
    for (size_t i = 0; i < m_states.size(); ++i)
        QueueEmpty(static_cast<int32_t>(i));
    m_ringFullSignal = false;
    m_takenSignal = true;
    m_changed.notify_all();
}

void CRingBuffer::SetName(const std::string& name)
{
    std::lock_guard lock(m_lock);
    m_name = name;
}

std::string CRingBuffer::GetName() const
{
    std::lock_guard lock(m_lock);
    return m_name;
}

} // namespace orvia
