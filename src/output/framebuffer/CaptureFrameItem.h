#pragma once

// CCaptureFrameItem: one frame of a memory source's pool (CMemorySrc): its
// pixels, their count, and the frame number it was stamped with (-1 until
// stamped). Heap frames hold `size` 32-bit pixels; virtual-memory frames
// (the HD board family's) hold `size` bytes mapped read-write, and are
// unmapped the same way.

#include <cstddef>
#include <cstdint>

namespace orvia {

class CCaptureFrameItem
{
public:
    CCaptureFrameItem(int32_t size, bool virtualMemory);
    virtual ~CCaptureFrameItem();
    CCaptureFrameItem(const CCaptureFrameItem&) = delete;
    CCaptureFrameItem& operator=(const CCaptureFrameItem&) = delete;

    int32_t GetSize() const { return m_size; }
    int32_t GetFrameNumber() const { return m_frameNumber; }
    void SetFrameNumber(int32_t frame) { m_frameNumber = frame; }
    uint32_t* GetPixels() const { return m_pixels; }
    bool IsVirtualMemory() const { return m_virtual; }
    // False when a buffer of the size asked for could not be made.
    bool IsValid() const { return m_size == 0 || m_pixels != nullptr; }

private:
    int32_t m_size;
    int32_t m_frameNumber = -1;
    uint32_t* m_pixels = nullptr;
    bool m_virtual;
};

} // namespace orvia
