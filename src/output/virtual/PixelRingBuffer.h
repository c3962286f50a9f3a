#pragma once

// CPixelRingBuffer: a fixed set of frame slots passed between two threads,
// the producer taking empty slots and queueing them full, the consumer taking
// full slots and giving them back empty. Each slot is a block of pixels with
// the number of the frame it holds. The slots live in memory of the ring's
// own (Create) or are the frames of a shared-memory block (CreateOnMemory).
//
// With kOneDeep the full queue holds one slot at most: PutFull answers E_ABORT
// until the consumer took the slot queued before, so the producer never runs
// more than a frame ahead. Every wait has a time-out in milliseconds; a
// time-out is not an error, the caller checks its own stop flags and waits
// again. Abort wakes every waiter at once (they answer "nothing") until Reset.

#include "platform/dispatch/HResult.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace orvia {

class CPixelRingBuffer
{
public:
    static constexpr uint32_t kOneDeep = 0x100;

    struct Slot
    {
        uint8_t* data = nullptr;
        size_t size = 0;
        int32_t frame = -1;
    };

    CPixelRingBuffer() = default;
    CPixelRingBuffer(const CPixelRingBuffer&) = delete;
    CPixelRingBuffer& operator=(const CPixelRingBuffer&) = delete;

    // `count` slots of `bytes` each in the ring's own memory; false for a
    // count or size of 0.
    bool Create(size_t bytes, uint32_t flags, int32_t count);
    // The slots are `count` consecutive blocks of `bytes` at `base` (memory
    // the caller keeps alive while the ring exists).
    bool CreateOnMemory(uint8_t* base, size_t bytes, uint32_t flags, int32_t count);

    int32_t GetSlotCount() const { return static_cast<int32_t>(m_slots.size()); }
    size_t GetSlotSize() const { return m_slotSize; }
    Slot* GetSlot(int32_t index);

    // A free slot's index, or -1 after the time-out or an abort.
    int32_t GetEmpty(uint32_t timeoutMs);
    // Queues the slot full: S_OK; E_ABORT when the one-deep queue stayed
    // occupied for the time-out or the ring was aborted; E_INVALIDARG for a
    // bad index.
    HRESULT PutFull(int32_t index, uint32_t timeoutMs);
    // The oldest full slot's index, or -1 after the time-out or an abort.
    int32_t GetFull(uint32_t timeoutMs);
    void PutEmpty(int32_t index);
    // Every full slot back to the empty queue (a stop discards queued frames).
    int32_t DiscardFull();
    int32_t GetFullCount() const;

    void Abort();
    // Ends an abort and puts every slot back empty, in slot order.
    void Reset();

private:
    bool Build(uint8_t* base, size_t bytes, uint32_t flags, int32_t count);

    mutable std::mutex m_lock; // guards the queues, the slots' frame numbers and m_aborted
    std::condition_variable m_changed;
    std::vector<uint8_t> m_ownMemory;
    std::vector<Slot> m_slots;
    std::deque<int32_t> m_empty;
    std::deque<int32_t> m_full;
    size_t m_slotSize = 0;
    bool m_oneDeep = false;
    bool m_aborted = false;
};

} // namespace orvia
