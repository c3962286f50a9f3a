#pragma once

// CSharedFrameReader: another program's view of a frame buffer's published
// frames (CFrameBufferSharedMemory): both objects mapped read-only, the frames
// taken in the order they were published. A reader that falls more than the
// shared frame count behind is told how many it missed instead of being given
// a frame that was overwritten meanwhile.
//
// The index is written by another process: its geometry is checked once when
// the frames are opened (a damaged or foreign index is refused with a
// LastError text) and every slot number it names later is checked against
// that geometry before the frame is touched.

#include "media/ipc/FrameBufferSharedMemory.h"

#include <QString>

#include <cstdint>
#include <functional>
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
        Broken,  // the objects are gone or damaged, or the writer withdrew
                 // them (a resized output publishes new ones: open again)
    };

    // The geometry an index block describes.
    struct Geometry
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t frameCount = 0;
        size_t frameSize = 0; // stride x height
        int32_t stride = 0;   // bytes per row
        uint32_t pixelFormat = 0;
    };

    // Checks the index block of `size` bytes at `index`; false with `error`
    // set when it is not one (wrong magic, no frames, sizes that do not fit
    // the block or overflow).
    static bool CheckIndex(const void* index, size_t size, Geometry* geometry, QString* error);

    // Maps the frames of frame buffer `number` published under `suffix`
    // (CFrameBufferSharedMemory::GetSuffix); false (LastError) when they do
    // not exist, are another user's or are damaged.
    bool Open(int32_t number, int32_t suffix = 0);
    // Reads frames from an index block and frame data already in memory (the
    // caller keeps both alive while this reader is used); false (LastError)
    // when the index is damaged or the data is too small for it.
    bool Attach(const void* index, size_t indexSize, const void* data, size_t dataSize);
    void Close();
    bool IsOpen() const { return m_indexBase != nullptr && m_dataBase != nullptr; }
    const QString& LastError() const { return m_lastError; }

    int32_t GetWidth() const { return m_geometry.width; }
    int32_t GetHeight() const { return m_geometry.height; }
    int32_t GetFrameCount() const { return m_geometry.frameCount; }
    size_t GetFrameSize() const { return m_geometry.frameSize; }
    // Bytes per row and the GL format of the pixels (GL_BGRA or GL_RGBA).
    int32_t GetStride() const { return m_geometry.stride; }
    uint32_t GetPixelFormat() const { return m_geometry.pixelFormat; }

    // The next published frame after the last one taken: its pixels (frame
    // size bytes) and its frame number. `missed` receives the frames skipped.
    // A reader that has just opened starts at the oldest frame still held.
    Result ReadNext(std::vector<uint8_t>* pixels, int32_t* frame, uint64_t* missed = nullptr);
    // The same without the copy: `use` is given the frame's pixels where they
    // lie in the shared frames (frame size bytes, GetStride() a row). The
    // writer may overwrite them meanwhile: when it did, the result is Missed
    // and whatever `use` made of them must be dropped; only a Frame result
    // says they were the whole frame throughout. A reader that sums or checks
    // every frame saves a copy of each.
    using PixelUse = std::function<void(const uint8_t* pixels)>;
    Result VisitNext(const PixelUse& use, int32_t* frame, uint64_t* missed = nullptr);
    // What the output shows now: the next ReadNext gives the frame published
    // last (the one on air), not the older frames still held before it.
    void SkipToNewest();

private:
    const FrameIndexLayout* Index() const { return static_cast<const FrameIndexLayout*>(m_indexBase); }
    bool Fail(const QString& text);

    SharedMemory m_data;
    SharedMemory m_index;
    const void* m_indexBase = nullptr;
    const uint8_t* m_dataBase = nullptr;
    Geometry m_geometry;
    uint64_t m_taken = 0;
    QString m_lastError;
};

} // namespace orvia
