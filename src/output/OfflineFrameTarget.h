#pragma once

// COfflineFrameTarget: the frame target of an output that shows nothing (the
// base frame buffer, "Offline"): it draws nothing, yet a play on it still
// runs its frames: the plug-ins hear of each, and one whose frame handler
// fails ends the play. The channel's target until a back-end gives its own.

#include "output/OutputFrameTarget.h"

#include <cstdint>

namespace orvia {

class CFrameBuffer;

class COfflineFrameTarget final : public IOutputFrameTarget
{
public:
    explicit COfflineFrameTarget(CFrameBuffer& buffer) : m_buffer(buffer) {}

    // The plug-ins hear of `frame` on `buffer` (its render request cleared
    // first); false when a frame handler failed: the play ends.
    static bool HearFrame(CFrameBuffer& buffer, int32_t frame);

    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override;
    int32_t EndOutputFrame(const OutputFrameStep& step, FrameStart start, bool finished) override;

private:
    CFrameBuffer& m_buffer;
};

} // namespace orvia
