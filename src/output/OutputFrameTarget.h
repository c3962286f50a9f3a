#pragma once

// IOutputFrameTarget: what a back-end gives its channel's frame step
// (COutputChannel::RunFrame): its own work of one frame, the target the
// frame is drawn into, and what becomes of the frame once it is drawn (read
// back, handed to the consumers). The channel calls it before the stage and
// after the compositor; it calls nothing of the stage, the compositor or the
// scene manager that plays.

#include <cstdint>
#include <vector>

namespace orvia {

class CPlayItem;
struct CompositeTarget;

// One frame the play loop asks of an output (COutputChannel::RunFrame).
struct OutputFrameStep
{
    int32_t frame = 0;
    // A progressive output's frame: it keeps the transport (no field passes).
    bool progressive = false;
    // The play items in play-map order; null in the software play of the
    // canvas message, where the target may give a list of its own.
    const std::vector<CPlayItem*>* items = nullptr;
};

// What the target's begin says of the frame: drawn into the target, not
// drawn (the frame still ends through the target), or not drawn and the
// play ends after it.
enum class FrameStart { kDraw, kSkip, kEnd };

class IOutputFrameTarget
{
public:
    virtual ~IOutputFrameTarget() = default;
    // Does the back-end's work before the frame's stage and, for kDraw,
    // readies `target` (a target without a size draws nothing and has
    // finished); `step.items` may be pointed at the target's own list.
    virtual FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) = 0;
    // The frame is over: `start` is what BeginOutputFrame answered,
    // `finished` true when every item has played to its end. Reads the frame
    // back, hands it on and ends the back-end's work of the frame; the
    // frame's answer, the CFrameBuffer::kOutputFrame* bits.
    virtual int32_t EndOutputFrame(const OutputFrameStep& step, FrameStart start, bool finished) = 0;
    // The frame's drawing threw after BeginOutputFrame: the back-end undoes
    // the marks it set for the frame (the play ends on the exception).
    virtual void AbandonOutputFrame() {}
};

} // namespace orvia
