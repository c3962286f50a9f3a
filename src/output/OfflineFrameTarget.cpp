#include "output/OfflineFrameTarget.h"

#include "output/framebuffer/FrameBuffer.h"

namespace orvia {

namespace {

constexpr int32_t kFrameEventKind = 4; // the frame event of an output frame

} // namespace

bool COfflineFrameTarget::HearFrame(CFrameBuffer& buffer, int32_t frame)
{
    buffer.SetRenderRequest(0);
    return buffer.FireFrameEventAll(frame, kFrameEventKind) == 0;
}

FrameStart COfflineFrameTarget::BeginOutputFrame(OutputFrameStep& step, CompositeTarget&)
{
    return HearFrame(m_buffer, step.frame) ? FrameStart::kSkip : FrameStart::kEnd;
}

int32_t COfflineFrameTarget::EndOutputFrame(const OutputFrameStep&, FrameStart start, bool)
{
    return start == FrameStart::kEnd ? CFrameBuffer::kOutputFrameEnded : 0;
}

} // namespace orvia
