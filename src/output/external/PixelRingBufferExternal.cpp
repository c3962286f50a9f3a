#include "output/external/PixelRingBufferExternal.h"

namespace orvia {

std::unique_ptr<CPixelBuffer> CPixelRingBufferExternal::MakeSlotBuffer()
{
    return std::make_unique<CPixelBufferExternal>();
}

CPixelBufferExternal* CPixelRingBufferExternal::GetBuffer(int32_t index)
{
    // Every slot of this ring was made by MakeSlotBuffer.
    return static_cast<CPixelBufferExternal*>(CPixelRingBuffer::GetBuffer(index));
}

HRESULT CPixelRingBufferExternal::PutEmpty(int32_t index)
{
    if (CPixelBufferExternal* buffer = GetBuffer(index))
        buffer->SetAudioBuffer(nullptr);
    return CRingBuffer::PutEmpty(index);
}

int32_t CPixelRingBufferExternal::GetSlotOf(const CPixelBufferExternal* buffer)
{
    for (int32_t i = 0; buffer && i < GetSlotCount(); ++i) {
        if (GetBuffer(i) == buffer)
            return i;
    }
    return -1;
}

} // namespace orvia
