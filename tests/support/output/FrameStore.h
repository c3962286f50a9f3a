#pragma once

// A frame sink for the output suites: every frame the display shows, in
// order, each in a buffer of the frame pool.

#include "output/virtual/OutputFrameSink.h"
#include "support/FramePool.h"

#include <QString>

#include <mutex>
#include <utility>

namespace orvia::test {

class FrameStore : public orvia::IOutputFrameSink
{
public:
    bool WriteFrame(const orvia::OutputFrame& frame) override
    {
        const size_t bytes = static_cast<size_t>(frame.stride) * static_cast<size_t>(frame.height);
        std::vector<uint8_t> pixels = FramePool::Instance().Copy(frame.pixels, bytes);
        std::lock_guard lock(m_framesLock);
        m_frames.push_back(std::move(pixels));
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }
    KeptFrames Take()
    {
        std::lock_guard lock(m_framesLock);
        return std::move(m_frames);
    }

private:
    std::mutex m_framesLock; // guards m_frames
    KeptFrames m_frames;
};

} // namespace orvia::test
