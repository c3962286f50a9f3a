#pragma once

// CSlotQueue: the slot indices a ring buffer queues (its empty or its full
// slots), first in, first out, in storage made once for the ring's slot
// count: queuing and taking slots frame after frame allocates nothing (a
// double-ended queue gets and frees a block of memory every so many
// frames). A slot is in at most one queue at a time, so a queue never holds
// more indices than the ring has slots; a push beyond that is refused.

#include <cstdint>
#include <vector>

namespace orvia {

class CSlotQueue
{
public:
    // Empty, with room for `capacity` indices.
    void Reset(uint32_t capacity);
    void Clear();
    bool IsEmpty() const { return m_count == 0; }
    uint32_t GetCount() const { return m_count; }
    // The oldest index; -1 when empty.
    int32_t Front() const;
    void PopFront();
    // False (nothing queued) when the queue is at its capacity.
    bool PushBack(int32_t index);
    // The position of `index` from the front, -1 when it is not queued.
    int32_t Find(int32_t index) const;
    // Moves the indices before `position` behind the others, in their order:
    // the index at `position` comes to the front.
    void RotateToFront(int32_t position);

private:
    uint32_t At(uint32_t position) const;

    std::vector<int32_t> m_indices; // the storage, used round
    uint32_t m_head = 0;
    uint32_t m_count = 0;
};

} // namespace orvia
