#pragma once

// CSharedFrameReader: another program's view of a frame buffer's published
// frames (CFrameBufferSharedMemory): both objects mapped read-only, the frames
// taken in the order they were published. A reader that falls more than the
// shared frame count behind is told how many it missed instead of being given
// a frame that was overwritten meanwhile.

#include "output/virtual/FrameBufferSharedMemory.h"

#include <cstdint>
#include <vector>

namespace orvia {

class CSharedFrameReader
{
public:
    enum class Result
    {
        Frame,   // a frame was copied out
        Nothing, // nothing new was published
        Missed,  // frames were overwritten before they could be read (skipped)
        Broken,  // the objects are gone or damaged
    };

    // Maps the frames of frame buffer `number`; false when they do not exist,
    // are another user's or are damaged.
    bool Open(int32_t number);
    bool IsOpen() const { return m_data.IsValid() && m_index.IsValid(); }

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetFrameCount() const { return m_frameCount; }
    size_t GetFrameSize() const { return m_frameSize; }
    // Bytes per row and the GL format of the pixels (GL_BGRA or GL_RGBA).
    int32_t GetStride() const { return m_stride; }
    uint32_t GetPixelFormat() const { return m_pixelFormat; }

    // The next published frame after the last one taken: its pixels (frame
    // size bytes) and its frame number. `missed` receives the frames skipped.
    Result ReadNext(std::vector<uint8_t>* pixels, int32_t* frame, uint64_t* missed = nullptr);

private:
    const FrameIndexLayout* Index() const { return static_cast<const FrameIndexLayout*>(m_index.Data()); }

    SharedMemory m_data;
    SharedMemory m_index;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_stride = 0;
    uint32_t m_pixelFormat = 0;
    int32_t m_frameCount = 0;
    size_t m_frameSize = 0;
    uint64_t m_taken = 0;
};

} // namespace orvia
