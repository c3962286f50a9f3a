#pragma once

// CLtvPixelBuffer: one stream's buffer of one slot of an effects-board pixel
// ring (CLtvPixelRingBuffer). Beside the pixel buffer's storage it knows the
// board standard code of its frame, the size of its storage and its stream
// within the slot, and reaches the slot's other streams through its ring.

#include "media/ipc/PixelBuffer.h"

#include <cstddef>
#include <cstdint>

namespace orvia {

class CLtvPixelRingBuffer;

class CLtvPixelBuffer : public CPixelBuffer
{
public:
    // The pixel buffer's allocation, then the storage size is recorded.
    HRESULT AllocateStorage(size_t size, uint32_t flags);
    // Storage, format, standard and stream back to their defaults.
    void Reset();
    // Same storage kind and size as `other`, and the same standard.
    bool IsSameAs(const CLtvPixelBuffer& other) const;

    // The slot's buffer of the next or previous stream (null past the ends).
    CLtvPixelBuffer* NextStream() const;
    CLtvPixelBuffer* PreviousStream() const;
    // Itself for its own stream, else the slot's buffer of stream n; null
    // when n is not below the stream count.
    CLtvPixelBuffer* StreamBuffer(int32_t stream);
    // The ring's stream count, 1 without a ring.
    int32_t StreamCount() const;

    void Attach(CLtvPixelRingBuffer* ring, int32_t slot, int32_t stream, int32_t standard, int32_t format);
    int32_t Slot() const { return m_slot; }
    int32_t Stream() const { return m_stream; }
    int32_t Standard() const { return m_standard; }
    int32_t Format() const { return m_format; }
    size_t StorageSize() const { return m_storageSize; }

private:
    CLtvPixelRingBuffer* m_ring = nullptr;
    int32_t m_slot = -1;
    int32_t m_stream = 0;
    int32_t m_standard = -1;
    int32_t m_format = 0;
    size_t m_storageSize = 0;
};

} // namespace orvia
