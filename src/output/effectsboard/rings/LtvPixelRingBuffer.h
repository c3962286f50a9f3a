#pragma once

// CLtvPixelRingBuffer: a ring (CRingBuffer) of the effects-board pipeline
// whose slots hold one pixel buffer per stream (fill and key, say), each
// with its stream's board pixel format and the frame's board standard.
//
// Create with the same standard, flags, slot count, stream count and
// formats as the ring has reuses its buffers and only empties every slot.
// Flag kSplitStreams shares the picture's pixels among the streams; the
// storage flags are CPixelBuffer's (kOwnMemory, kPackBuffer, ...).

#include "media/ipc/RingBuffer.h"
#include "output/effectsboard/rings/LtvPixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

// The record a preload ring is sized from.
struct LtvPreloadTemplate
{
    int32_t slots = 0;
    int32_t width = 0;
    int32_t height = 0;
    size_t bytes = 0;
};

class CLtvPixelRingBuffer : public CRingBuffer
{
public:
    static constexpr uint32_t kSplitStreams = 0x40;
    // What GetFormat answers for a stream the ring does not have.
    static constexpr int32_t kNoStreamFormat = 19;
    using StreamArray = std::vector<std::unique_ptr<CLtvPixelBuffer>>;

    // False for no streams, a standard without a size or a failed allocation
    // (the ring is then destroyed).
    bool Create(int32_t standard, uint32_t flags, int32_t slotCount, const std::vector<int32_t>& formats);
    // As Create, the slot count from the template, whose size must be the
    // standard's with the first format; the buffers get no storage of their own.
    bool CreateForPreload(int32_t standard, uint32_t flags, const LtvPreloadTemplate& model,
                          const std::vector<int32_t>& formats);
    // Every slot in turn taken empty (waiting without limit), its buffers
    // allocated again, and given back; false without buffers or on a failure.
    bool ReallocateAll();
    void Destroy() override;
    void Reset() override;

    CLtvPixelBuffer* GetBuffer(int32_t slot, int32_t stream);
    int32_t GetFormat(int32_t stream) const;
    StreamArray* GetStreamArray(int32_t stream);
    // Replaces a stream's buffers: S_OK, or E_POINTER for a bad stream or an array of the wrong size.
    HRESULT SetStreamArray(int32_t stream, StreamArray array);
    bool IsValid(int32_t slot, int32_t stream) const;
    int32_t StreamCount() const { return static_cast<int32_t>(m_streams.size()); }
    int32_t Standard() const { return m_standard; }
    uint32_t CreationFlags() const { return m_flags; }

private:
    bool Matches(int32_t standard, uint32_t flags, int32_t slotCount, const std::vector<int32_t>& formats) const;
    bool Build(int32_t standard, uint32_t flags, int32_t slotCount, const std::vector<int32_t>& formats,
               uint32_t storageFlags);
    static size_t StreamBytes(int32_t standard, uint32_t flags, size_t streams, int32_t format);

    int32_t m_standard = -1;
    uint32_t m_flags = 0;
    std::vector<int32_t> m_formats;
    std::vector<StreamArray> m_streams;
};

} // namespace orvia
