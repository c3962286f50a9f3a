#pragma once

// CPixelRingBuffer: a ring (CRingBuffer) whose slots are pixel buffers
// (CPixelBuffer), each tagged with the frame it holds. The slots are one
// block of memory of the ring's own (Create), pixel-buffer objects of the
// current context when the flags ask for them (CPixelBuffer::kPackBuffer,
// kUnpackBuffer; each slot its own), or the frames of a shared-memory block
// (CreateOnMemory, CreateShared). A request that fits the ring as it is
// (same flags, enough slots, same slot size, same memory) reuses it and only
// flushes it.

#include "media/ipc/PixelBuffer.h"
#include "media/ipc/RingBuffer.h"
#include "media/ipc/ZeroedMemory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

class CFrameBufferSharedMemory;

class CPixelRingBuffer : public CRingBuffer
{
public:
    static constexpr uint32_t kOneDeep = kSingleFull;

    // `count` slots of `bytes` each: in the ring's own memory, or buffer
    // objects as the flags ask; E_INVALIDARG for a count or size of 0.
    HRESULT Create(size_t bytes, uint32_t flags, int32_t count);
    // The slots are `count` consecutive blocks of `bytes` at `base` (memory
    // the caller keeps alive while the ring exists).
    HRESULT CreateOnMemory(uint8_t* base, size_t bytes, uint32_t flags, int32_t count);
    // One slot per frame of the shared frames; E_INVALIDARG without frames.
    HRESULT CreateShared(const CFrameBufferSharedMemory& shared, uint32_t flags);
    void Destroy() override;
    void Reset() override;

    size_t GetSlotSize() const;
    // The slot's pixel buffer, or null for a bad index.
    CPixelBuffer* GetBuffer(int32_t index);
    // Copies `size` bytes (0: the whole slot) into the slot with FastMemCopy;
    // false without a source, for a bad index or when size exceeds the slot.
    bool Write(int32_t index, const void* source, size_t size);

protected:
    // Makes the buffer of one slot; a ring of another buffer type (one that
    // derives from CPixelBuffer) makes its own, which then holds the slot's
    // storage as any slot does.
    virtual std::unique_ptr<CPixelBuffer> MakeSlotBuffer();

private:
    HRESULT Build(uint8_t* base, size_t bytes, uint32_t flags, int32_t count);
    bool Fits(const uint8_t* base, size_t bytes, uint32_t flags, int32_t count) const;

    CZeroedMemory m_ownMemory;
    std::vector<std::unique_ptr<CPixelBuffer>> m_slots;
    size_t m_slotSize = 0;
};

} // namespace orvia
