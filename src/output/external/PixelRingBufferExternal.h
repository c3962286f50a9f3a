#pragma once

// CPixelRingBufferExternal: a pixel ring whose slots are frames for a
// device library (CPixelBufferExternal). A slot given back empty first lets
// its audio buffer go, so a frame never carries the sound of the one before.

#include "media/ipc/PixelRingBuffer.h"
#include "output/external/PixelBufferExternal.h"

namespace orvia {

class CPixelRingBufferExternal : public CPixelRingBuffer
{
public:
    // The slot's frame, or null for a bad index or without slots.
    CPixelBufferExternal* GetBuffer(int32_t index);
    HRESULT PutEmpty(int32_t index);
    // The slot that holds `buffer`, or -1 when it is none of this ring's.
    int32_t GetSlotOf(const CPixelBufferExternal* buffer);

protected:
    std::unique_ptr<CPixelBuffer> MakeSlotBuffer() override;
};

} // namespace orvia
