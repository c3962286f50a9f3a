#pragma once

// CRingBuffer: a fixed number of slots, known by index, passed between
// producer and consumer threads. A producer takes an empty slot (GetEmpty),
// fills it and queues it full (PutFull); a consumer takes a full slot
// (GetFull), uses it and gives it back (PutEmpty). Both queues hand slots out
// in the order they went in.
//
// Each slot has a state (SlotState): a slot can only be put back by whoever
// holds it, so a slot returned twice is refused (S_FALSE) instead of being
// queued twice and handed to two threads at once.
//
// With kSingleFull the full queue holds one slot at most: PutFull waits until
// the consumer took the slot queued before, so the producer never runs more
// than one slot ahead. Time-outs are in milliseconds, kWaitForever waits
// without limit. Abort wakes every waiter at once (they answer "nothing")
// until Reset.
//
// The queues, counts and slot states change only under the ring's lock,
// which is re-entrant: Flush, TakeEmptySlot and DeferEmpty call the other
// operations while they hold it. Waits happen on the lock's condition, so a
// waiting thread never keeps others from the queues.

#include "media/ipc/SlotQueue.h"
#include "platform/dispatch/HResult.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace orvia {

class CRingBuffer
{
public:
    static constexpr uint32_t kSingleFull = 0x100;
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

    enum SlotState : uint32_t
    {
        kQueuedEmpty = 0,
        kHeldEmpty = 1, // taken by a producer
        kQueuedFull = 2,
        kHeldFull = 3, // taken by a consumer
    };

    CRingBuffer() = default;
    virtual ~CRingBuffer() = default;
    CRingBuffer(const CRingBuffer&) = delete;
    CRingBuffer& operator=(const CRingBuffer&) = delete;

    // `count` slots, every one queued empty in rising order. E_INVALIDARG
    // for a count of 0.
    HRESULT Create(uint32_t count, uint32_t flags);
    virtual void Destroy();
    bool IsCreated() const;
    int32_t GetSlotCount() const;
    uint32_t GetFlags() const;

    // A free slot's index, or -1 after the time-out, without a ring or after an abort.
    int32_t GetEmpty(uint32_t timeoutMs);
    // The index the next GetEmpty would give, without taking it, once a
    // producer has taken an empty slot since the last look (the first look
    // after Create passes at once; a look consumes the signal): E_ABORT
    // when no producer took one within the time-out, -1 as GetEmpty.
    int32_t PeekEmpty(uint32_t timeoutMs);
    // Gives a held slot back empty: S_OK; S_FALSE for a slot not held (nothing
    // changes); E_HANDLE without a ring; E_INVALIDARG for a bad index.
    HRESULT PutEmpty(int32_t index);

    // The oldest full slot's index, or -1 as GetEmpty.
    int32_t GetFull(uint32_t timeoutMs);
    int32_t PeekFull(uint32_t timeoutMs);
    // Queues a held slot full: S_OK; S_FALSE for a slot not held (nothing
    // changes); E_ABORT when the single-full queue stayed occupied for the
    // time-out or the ring was aborted (the slot then goes back empty);
    // E_HANDLE without a ring; E_INVALIDARG for a bad index.
    HRESULT PutFull(int32_t index, uint32_t timeoutMs);

    // Whether the full queue reached its maximum since the last look; the
    // look consumes the signal.
    bool IsFull();
    // Waits until the full queue reaches its maximum (consuming the signal).
    bool WaitFull(uint32_t timeoutMs);

    // Rotates the empty queue until `index` is at its front; false when it
    // is not queued empty (the queue is back as it was).
    bool RotateEmptyTo(int32_t index);
    // Takes that particular empty slot; false when it is not queued empty.
    bool TakeEmptySlot(int32_t index);
    // Moves that empty slot to the back of the empty queue; false when it is not queued empty.
    bool DeferEmpty(int32_t index);

    // Every slot back to the empty queue, full and held ones alike; the first
    // full slot drained comes first, so the producer refills the slots in the
    // order they were drained. The number of full slots drained.
    int32_t Flush();
    // Only the full slots back to the empty queue (held slots stay held).
    int32_t DiscardFull();
    int32_t GetFullCount() const;
    int32_t GetEmptyCount() const;
    SlotState GetSlotState(int32_t index) const;

    void Abort();
    // Ends an abort and puts every slot back empty, in slot order.
    virtual void Reset();

    void SetName(const std::string& name);
    std::string GetName() const;

protected:
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(m_states.size()); }

    // Guards the queues, the counts, the slot states, the signals and the
    // derived rings' slot data; re-entrant for its holder.
    mutable std::recursive_mutex m_lock;

private:
    // Waits under `lock` until `ready` holds, the ring is aborted or the time-out passes.
    template <typename Ready>
    bool WaitUntil(std::unique_lock<std::recursive_mutex>& lock, uint32_t timeoutMs, Ready ready);
    void QueueEmpty(int32_t index);

    std::condition_variable_any m_changed;
    std::vector<SlotState> m_states;
    CSlotQueue m_empty;
    CSlotQueue m_full;
    uint32_t m_maxFull = 0;
    uint32_t m_flags = 0;
    bool m_ringFullSignal = false;
    bool m_takenSignal = false; // a producer took an empty slot since the last PeekEmpty
    bool m_aborted = false;
    std::string m_name = "Ring Buffer";
};

} // namespace orvia
