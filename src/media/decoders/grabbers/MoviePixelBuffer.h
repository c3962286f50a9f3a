#pragma once

// CMoviePixelBuffer: a grabber's staging buffer of one frame: a pixel-unpack
// buffer object of the current context, or plain memory. A pixel-unpack
// buffer that the context cannot create leaves the buffer without storage;
// uploads then go straight from the fetched pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {

class CMoviePixelBuffer
{
public:
    enum class Kind { Unpack, Memory };

    CMoviePixelBuffer() = default;
    ~CMoviePixelBuffer();
    CMoviePixelBuffer(const CMoviePixelBuffer&) = delete;
    CMoviePixelBuffer& operator=(const CMoviePixelBuffer&) = delete;

    // Storage of `bytes` bytes of the kind; false when it cannot be made.
    bool Allocate(Kind kind, size_t bytes);
    void SetPixelFormat(uint32_t format) { m_pixelFormat = format; }
    uint32_t GetPixelFormat() const { return m_pixelFormat; }

    bool IsUnpackBuffer() const { return m_buffer != 0; }
    uint32_t GetName() const { return m_buffer; }
    size_t GetSize() const { return m_size; }
    // The plain memory of a memory buffer; null for a pixel-unpack buffer.
    uint8_t* Memory() { return m_memory.empty() ? nullptr : m_memory.data(); }

    // Binds the pixel-unpack buffer, re-specifies its storage for streaming
    // and maps it write-only; null when it cannot.
    uint8_t* MapForWriting();
    // Unmaps it; the buffer stays bound for the upload from offset 0.
    bool Unmap();
    static void Unbind();
    // Copies a whole frame into the mapped buffer.
    bool Write(uint8_t* mapped, const void* source, size_t size) const;

private:
    void Release();

    uint32_t m_buffer = 0;
    size_t m_size = 0;
    uint32_t m_pixelFormat = 0;
    std::vector<uint8_t> m_memory;
};

} // namespace orvia
