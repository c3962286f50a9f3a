#include "output/effectsboard/rings/LtvPixelRingBuffer.h"

#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "platform/log/Logger.h"

namespace orvia {

size_t CLtvPixelRingBuffer::StreamBytes(int32_t standard, uint32_t flags, size_t streams, int32_t format)
{
    VexoStandardInfo info;
    if (!GetVexoStandardInfo(standard, &info) || streams == 0)
        return 0;
    size_t pixels = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
    if (flags & kSplitStreams)
        pixels /= streams;
    return pixels * static_cast<size_t>(VexoBytesPerPixel(format));
}

bool CLtvPixelRingBuffer::Matches(int32_t standard, uint32_t flags, int32_t slotCount,
                                  const std::vector<int32_t>& formats) const
{
    return IsCreated() && m_standard == standard && m_flags == (flags & ~CPixelBuffer::kForceAllocation) &&
           GetSlotCount() == slotCount && m_formats == formats;
}

bool CLtvPixelRingBuffer::Create(int32_t standard, uint32_t flags, int32_t slotCount, const std::vector<int32_t>& formats)
{
    if (formats.empty() || slotCount <= 0 || StreamBytes(standard, flags, formats.size(), formats.front()) == 0)
        return false;
    if (Matches(standard, flags, slotCount, formats)) {
        Flush();
        return true;
    }
    return Build(standard, flags, slotCount, formats, flags);
}

bool CLtvPixelRingBuffer::CreateForPreload(int32_t standard, uint32_t flags, const LtvPreloadTemplate& model,
                                           const std::vector<int32_t>& formats)
{
    VexoStandardInfo info;
    if (formats.empty() || model.slots <= 0 || !GetVexoStandardInfo(standard, &info))
        return false;
    if (model.width != info.width || model.height != info.height ||
        model.bytes != StreamBytes(standard, flags, formats.size(), formats.front()))
        return false;
    const uint32_t storage = (flags & ~(CPixelBuffer::kForceAllocation | CPixelBuffer::kBufferObject |
                                        CPixelBuffer::kOwnMemory)) |
                             CPixelBuffer::kExternalMemory;
    if (Matches(standard, storage, model.slots, formats)) {
        Flush();
        return true;
    }
    return Build(standard, storage, model.slots, formats, storage);
}

bool CLtvPixelRingBuffer::Build(int32_t standard, uint32_t flags, int32_t slotCount, const std::vector<int32_t>& formats,
                                uint32_t storageFlags)
{
    Destroy();
    CLogger::Instance().Log(5, "FB", "Creating %d buffers for preload", slotCount);
    if (Failed(CRingBuffer::Create(static_cast<uint32_t>(slotCount), 0)))
        return false;
    m_standard = standard;
    m_flags = flags & ~CPixelBuffer::kForceAllocation;
    m_formats = formats;
    m_streams.resize(formats.size());
    for (size_t stream = 0; stream < formats.size(); ++stream) {
        const size_t bytes = StreamBytes(standard, flags, formats.size(), formats[stream]);
        StreamArray& array = m_streams[stream];
        array.reserve(static_cast<size_t>(slotCount));
        for (int32_t slot = 0; slot < slotCount; ++slot) {
            auto buffer = std::make_unique<CLtvPixelBuffer>();
            if (Failed(buffer->AllocateStorage(bytes, storageFlags))) {
                Destroy();
                return false;
            }
            buffer->Attach(this, slot, static_cast<int32_t>(stream), standard, formats[stream]);
            array.push_back(std::move(buffer));
        }
    }
    return true;
}

bool CLtvPixelRingBuffer::ReallocateAll()
{
    if (m_streams.empty() || !IsCreated())
        return false;
    bool allDone = true;
    for (int32_t taken = 0; taken < GetSlotCount(); ++taken) {
        const int32_t slot = GetEmpty(kWaitForever);
        if (slot < 0)
            return false;
        for (StreamArray& array : m_streams) {
            CLtvPixelBuffer& buffer = *array[static_cast<size_t>(slot)];
            if (Failed(buffer.AllocateStorage(buffer.StorageSize(), buffer.GetFlags() | CPixelBuffer::kForceAllocation)))
                allDone = false;
        }
        PutEmpty(slot);
    }
    return allDone;
}

void CLtvPixelRingBuffer::Destroy()
{
    m_streams.clear();
    m_formats.clear();
    CRingBuffer::Destroy();
}

void CLtvPixelRingBuffer::Reset()
{
    Destroy();
    m_standard = -1;
    m_flags = 0;
    CRingBuffer::Reset();
}

CLtvPixelBuffer* CLtvPixelRingBuffer::GetBuffer(int32_t slot, int32_t stream)
{
    if (!IsValid(slot, stream))
        return nullptr;
    return m_streams[static_cast<size_t>(stream)][static_cast<size_t>(slot)].get();
}

int32_t CLtvPixelRingBuffer::GetFormat(int32_t stream) const
{
    if (stream < 0 || stream >= static_cast<int32_t>(m_formats.size()))
        return kNoStreamFormat;
    return m_formats[static_cast<size_t>(stream)];
}

CLtvPixelRingBuffer::StreamArray* CLtvPixelRingBuffer::GetStreamArray(int32_t stream)
{
    if (stream < 0 || stream >= StreamCount())
        return nullptr;
    return &m_streams[static_cast<size_t>(stream)];
}

HRESULT CLtvPixelRingBuffer::SetStreamArray(int32_t stream, StreamArray array)
{
    if (stream < 0 || stream >= StreamCount() || static_cast<int32_t>(array.size()) != GetSlotCount())
        return E_POINTER;
    for (size_t slot = 0; slot < array.size(); ++slot)
        if (!array[slot])
            return E_POINTER;
    for (size_t slot = 0; slot < array.size(); ++slot)
        array[slot]->Attach(this, static_cast<int32_t>(slot), stream, m_standard, GetFormat(stream));
    m_streams[static_cast<size_t>(stream)] = std::move(array);
    return S_OK;
}

bool CLtvPixelRingBuffer::IsValid(int32_t slot, int32_t stream) const
{
    return stream >= 0 && stream < StreamCount() && slot >= 0 &&
           slot < static_cast<int32_t>(m_streams[static_cast<size_t>(stream)].size());
}

} // namespace orvia
