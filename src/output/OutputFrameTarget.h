#pragma once

// IOutputFrameTarget: what a back-end gives its channel's frame step
// (COutputChannel::RunFrame): the target one frame is drawn into, and what
// becomes of the frame once it is drawn (read back, handed to the
// consumers). The channel calls it before the stage and after the
// compositor; it calls nothing of the stage, the compositor or the scene
// manager that plays.

#include <cstdint>
#include <vector>

namespace orvia {

class CPlayItem;
struct CompositeTarget;

class IOutputFrameTarget
{
public:
    virtual ~IOutputFrameTarget() = default;
    // Readies the target of `frame` for `items` and says where it is drawn;
    // false when this frame draws nothing (`target` is then not used).
    virtual bool BeginTarget(int32_t frame, const std::vector<CPlayItem*>& items, CompositeTarget& target) = 0;
    // The frame is over: `drawn` when BeginTarget readied it (and the
    // compositor drew it), `finished` when every item has played to its end.
    // Reads the frame back and hands it on; the frame's answer, the
    // CFrameBuffer::kOutputFrame* bits.
    virtual int32_t EndTarget(int32_t frame, bool drawn, bool finished) = 0;
};

} // namespace orvia
