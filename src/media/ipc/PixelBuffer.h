#pragma once

// CPixelBuffer: the storage of one frame: an OpenGL pixel-buffer object (a
// pixel-pack buffer that frames are read back into, or a pixel-unpack
// buffer that frames are uploaded from), memory of its own, or memory that
// someone else owns (the frames of a shared memory, a ring's block). A
// ring's buffer knows its ring and slot and goes back to the ring's empty
// queue with Release. Whoever fills it tags it with the frame it holds.
//
// A buffer object that the current context cannot make falls back to memory
// of its own when that was asked for too (kOwnMemory), else to a buffer
// without storage. Buffer objects are made, bound, mapped and freed on a
// thread whose context owns them.

#include "platform/dispatch/HResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

class CRingBuffer;

class CPixelBuffer
{
public:
    // What Allocate makes.
    static constexpr uint32_t kForceAllocation = 0x01; // allocate again even when nothing changed; never kept
    static constexpr uint32_t kPackBuffer = 0x02;      // a pixel-pack buffer object, read back into
    static constexpr uint32_t kUnpackBuffer = 0x04;    // a pixel-unpack buffer object, uploaded from
    static constexpr uint32_t kOwnMemory = 0x20;       // memory of its own
    static constexpr uint32_t kExternalMemory = 0x80;  // memory another owner gives (SetExternalMemory)
    static constexpr uint32_t kBufferObject = kPackBuffer | kUnpackBuffer;

    static constexpr uint32_t kDefaultTarget = 0x88EB;      // GL_PIXEL_PACK_BUFFER
    static constexpr int32_t kNoFrame = -1;

    CPixelBuffer() = default;
    virtual ~CPixelBuffer(); // rings may hold buffers of a derived type
    CPixelBuffer(const CPixelBuffer&) = delete;
    CPixelBuffer& operator=(const CPixelBuffer&) = delete;

    // The ring and slot the buffer belongs to (set by the ring).
    void SetOwner(CRingBuffer* ring, int32_t index);
    // Gives the buffer's slot back to its ring's empty queue (PutEmpty's
    // result); E_POINTER without a ring.
    HRESULT Release();

    // Storage of `size` bytes as the flags ask (see above). The same size and
    // flags as held: S_OK, nothing changes (unless kForceAllocation). A buffer
    // object stays bound after it was made.
    HRESULT Allocate(size_t size, uint32_t flags);
    // The memory of a buffer made with kExternalMemory; ignored otherwise.
    void SetExternalMemory(uint8_t* memory);
    // Lets the storage go; false when there was none.
    bool Free();
    // Copies `size` bytes (0: the whole buffer) into its memory (own,
    // external, or the mapped buffer object) with FastMemCopy; false without
    // a source or memory, or when size exceeds the buffer.
    bool Write(const void* source, size_t size);

    // ---- buffer objects ----
    bool IsPBO() const;
    // Gives the bound buffer object new storage of its size (`usage`
    // GL_STREAM_DRAW and the like) so that writing it does not wait for the
    // transfer before; false without a buffer object or on a GL error.
    bool Orphan(uint32_t usage);
    // Binds the buffer object (or unbinds its target), unmapping it when it
    // was mapped; false without one or on a GL error.
    bool Bind(bool bind);
    // Maps the bound buffer object (GL_WRITE_ONLY and the like): its memory
    // is then GetMemory(); false when it cannot be mapped.
    bool Map(uint32_t access);
    // Unmaps it when mapped; false without a buffer object, or when the
    // driver says the mapped contents were lost.
    bool Unmap();

    // Storage, target and frame tag back to their defaults (the storage is
    // not freed: Free); the ring and slot stay.
    void Clear();

    uint8_t* GetMemory() const { return m_memory; }
    size_t GetSize() const { return m_size; }
    uint32_t GetFlags() const { return m_flags; }
    uint32_t GetName() const { return m_name; }
    int32_t GetFrameTag() const { return m_frameTag; }
    void SetFrameTag(int32_t frame) { m_frameTag = frame; }

private:
    HRESULT MakeBufferObject(size_t size, uint32_t flags);

    CRingBuffer* m_owner = nullptr;
    int32_t m_index = -1;
    uint32_t m_target = kDefaultTarget;
    uint32_t m_flags = 0;
    uint8_t* m_memory = nullptr;
    uint32_t m_name = 0;
    size_t m_size = 0;
    int32_t m_frameTag = kNoFrame;
    bool m_mapped = false;
    std::vector<uint8_t> m_ownMemory;
};

} // namespace orvia
