#include "support/FramePool.h"

#include <utility>

namespace orvia::test {

FramePool& FramePool::Instance()
{
    static FramePool pool;
    return pool;
}

std::vector<uint8_t> FramePool::Copy(const uint8_t* pixels, size_t bytes)
{
    std::vector<uint8_t> frame;
    {
        std::lock_guard lock(m_spareLock);
        if (!m_spare.empty()) {
            frame = std::move(m_spare.back());
            m_spare.pop_back();
            m_spareBytes -= frame.capacity();
        }
    }
    frame.assign(pixels, pixels + bytes);
    return frame;
}

void FramePool::GiveBack(std::vector<uint8_t>&& frame)
{
    const size_t bytes = frame.capacity();
    if (bytes == 0)
        return;
    std::lock_guard lock(m_spareLock);
    if (m_spareBytes + bytes > kMaxSpareBytes)
        return; // freed with `frame`
    m_spareBytes += bytes;
    m_spare.push_back(std::move(frame));
}

KeptFrames::KeptFrames(KeptFrames&& other) noexcept : m_frames(std::exchange(other.m_frames, {})) {}

KeptFrames& KeptFrames::operator=(KeptFrames&& other) noexcept
{
    if (this != &other) {
        GiveBack();
        m_frames = std::exchange(other.m_frames, {});
    }
    return *this;
}

KeptFrames::~KeptFrames()
{
    GiveBack();
}

void KeptFrames::GiveBack()
{
    for (std::vector<uint8_t>& frame : m_frames)
        FramePool::Instance().GiveBack(std::move(frame));
    m_frames.clear();
}

} // namespace orvia::test
