#include "output/virtual/SharedFrameReader.h"

#include <cstring>

namespace orvia {

bool CSharedFrameReader::Open(int32_t number)
{
    m_data.Close();
    m_index.Close();
    if (!m_index.Open(CFrameBufferSharedMemory::IndexName(number).toStdString(), FrameIndexLayout::SizeFor(1),
                      true))
        return false;
    const FrameIndexLayout* index = Index();
    if (std::atomic_ref<const uint32_t>(index->magic).load(std::memory_order_acquire) != FrameIndexLayout::kMagic ||
        index->frameCount < 1 || m_index.Size() < FrameIndexLayout::SizeFor(index->frameCount) ||
        index->stride < index->width * 4) {
        m_index.Close();
        return false;
    }
    m_width = static_cast<int32_t>(index->width);
    m_height = static_cast<int32_t>(index->height);
    m_stride = static_cast<int32_t>(index->stride);
    m_pixelFormat = index->pixelFormat;
    m_frameCount = static_cast<int32_t>(index->frameCount);
    m_frameSize = static_cast<size_t>(index->stride) * index->height;
    if (!m_data.Open(CFrameBufferSharedMemory::DataName(number).toStdString(),
                     m_frameSize * static_cast<size_t>(m_frameCount), true)) {
        m_index.Close();
        return false;
    }
    m_taken = 0;
    return true;
}

CSharedFrameReader::Result CSharedFrameReader::ReadNext(std::vector<uint8_t>* pixels, int32_t* frame,
                                                        uint64_t* missed)
{
    if (missed)
        *missed = 0;
    if (!IsOpen() || !pixels || !frame)
        return Result::Broken;
    const FrameIndexLayout* index = Index();
    const uint64_t published = index->published.load(std::memory_order_acquire);
    if (published < m_taken)
        m_taken = 0; // the writer started anew
    if (published == m_taken)
        return Result::Nothing;
    // Only the last frame-count publications can still be whole.
    const uint64_t oldest = published > static_cast<uint64_t>(m_frameCount) ? published - m_frameCount + 1 : 1;
    if (m_taken + 1 < oldest) {
        if (missed)
            *missed = oldest - (m_taken + 1);
        m_taken = oldest - 1;
        return Result::Missed;
    }
    const uint64_t wanted = m_taken + 1;
    const FrameIndexLayout::Publication& entry = index->log[wanted % FrameIndexLayout::kLogLength];
    if (entry.number.load(std::memory_order_acquire) != wanted)
        return Result::Nothing; // being written
    const int32_t slot = entry.slot.load(std::memory_order_relaxed);
    const int32_t number = entry.frame.load(std::memory_order_relaxed);
    if (slot < 0 || slot >= m_frameCount)
        return Result::Broken;
    const FrameIndexLayout::SlotState& state = index->slots[slot];
    const uint64_t before = state.sequence.load(std::memory_order_acquire);
    pixels->resize(m_frameSize);
    std::memcpy(pixels->data(), static_cast<const uint8_t*>(m_data.Data()) + m_frameSize * static_cast<size_t>(slot),
                m_frameSize);
    std::atomic_thread_fence(std::memory_order_acquire);
    const uint64_t after = state.sequence.load(std::memory_order_relaxed);
    if ((before & 1) != 0 || before != after || state.frame.load(std::memory_order_relaxed) != number) {
        // Overwritten while it was copied: the writer has lapped this reader.
        if (missed)
            *missed = 1;
        m_taken = wanted;
        return Result::Missed;
    }
    m_taken = wanted;
    *frame = number;
    return Result::Frame;
}

} // namespace orvia
