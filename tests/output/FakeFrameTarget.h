#pragma once

// Test outputs' frames on the play loop's frame (COutputChannel::RunFrame):
// each fake sets its buffer's frame target, so the play loop reaches it where
// a back-end's frame begins.
// - ReplacedFrameTarget: the fake's frame stands for the whole back-end
//   frame; nothing is drawn and the frame answers what the fake's did.
// - FrameBeforeTarget: the fake's work runs first, then the frame of an
//   output that shows nothing (the base's, COfflineFrameTarget).
// Both give the buffer its own target back when they go.

#include "output/OfflineFrameTarget.h"
#include "output/OutputChannel.h"
#include "output/framebuffer/FrameBuffer.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace orvia::test {

class ReplacedFrameTarget final : public IOutputFrameTarget
{
public:
    using Frame = std::function<int32_t(const OutputFrameStep&)>;
    ReplacedFrameTarget(CFrameBuffer& buffer, Frame frame) : m_buffer(buffer), m_frame(std::move(frame))
    {
        m_buffer.OutputChannel().UseTarget(this);
    }
    ~ReplacedFrameTarget() override { m_buffer.OutputChannel().UseTarget(nullptr); }
    ReplacedFrameTarget(const ReplacedFrameTarget&) = delete;
    ReplacedFrameTarget& operator=(const ReplacedFrameTarget&) = delete;

    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget&) override
    {
        m_answer = m_frame(step);
        return FrameStart::kSkip;
    }
    int32_t EndOutputFrame(const OutputFrameStep&, FrameStart, bool) override { return m_answer; }

private:
    CFrameBuffer& m_buffer;
    Frame m_frame;
    int32_t m_answer = 0; // the play thread's
};

class FrameBeforeTarget final : public IOutputFrameTarget
{
public:
    FrameBeforeTarget(CFrameBuffer& buffer, std::function<void()> before)
        : m_buffer(buffer), m_offline(buffer), m_before(std::move(before))
    {
        m_buffer.OutputChannel().UseTarget(this);
    }
    ~FrameBeforeTarget() override { m_buffer.OutputChannel().UseTarget(nullptr); }
    FrameBeforeTarget(const FrameBeforeTarget&) = delete;
    FrameBeforeTarget& operator=(const FrameBeforeTarget&) = delete;

    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override
    {
        m_before();
        return m_offline.BeginOutputFrame(step, target);
    }
    int32_t EndOutputFrame(const OutputFrameStep& step, FrameStart start, bool finished) override
    {
        return m_offline.EndOutputFrame(step, start, finished);
    }

private:
    CFrameBuffer& m_buffer;
    COfflineFrameTarget m_offline;
    std::function<void()> m_before;
};

} // namespace orvia::test
