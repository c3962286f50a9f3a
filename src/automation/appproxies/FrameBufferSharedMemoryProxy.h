#pragma once

// CFrameBufferSharedMemoryProxy: where and how an output channel publishes
// its frames in shared memory, for another process (or an in-process
// plug-in) that reads the pictures: the mapping's name, its frame count and
// size, the picture's width, height, stride and pixel format, and each
// frame's offset. It reads the frame buffer's shared memory on every call,
// so it always shows the present mapping (the output makes it anew when
// its picture size changes); it never makes, resizes or releases it.
//
// The proxy reaches its frame buffer through the frame-buffer proxy that
// made it (one reference held), and so through that proxy's liveness
// check: once the buffer is gone it answers as without shared memory.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

namespace orvia {
class CFrameBufferSharedMemory;
}

namespace orvia::automation {

class CFrameBufferProxy;

class CFrameBufferSharedMemoryProxy : public CDispatchObject
{
public:
    // The pixel formats a reader is told: bytes in B, G, R, A or R, G, B, A order.
    static constexpr int32_t kPixelFormatBGRA = 0;
    static constexpr int32_t kPixelFormatRGBA = 1;

    explicit CFrameBufferSharedMemoryProxy(CFrameBufferProxy* frameBuffer);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CFrameBufferSharedMemoryProxy"; }

    // Empty text, or -1 for the numbers, without shared memory.
    QString GetMapName();
    int32_t GetPixelFormat();
    int32_t GetFrameCount();
    int32_t GetFrameSize();
    int32_t GetWidth();
    int32_t GetHeight();
    int32_t GetStride();
    // The frame's byte offset in the mapping; 0 for a frame not below the
    // frame count or without shared memory.
    int32_t GetBufferOffset(int32_t frame);
    // The frame's address in this process, as a 64-bit integer (VT_UI8) in
    // *address; 0 as GetBufferOffset answers 0; *address untouched without
    // shared memory or without a by-reference argument.
    void GetBufferAddress(int32_t frame, const Variant& address);

protected:
    ~CFrameBufferSharedMemoryProxy() override;

private:
    // The buffer's shared memory while it is mapped; null otherwise.
    CFrameBufferSharedMemory* Memory() const;

    CFrameBufferProxy* m_frameBuffer;
};

} // namespace orvia::automation
