#pragma once

// IStageOutput: what the stage asks of the output it stages a frame for,
// before the frame is drawn: whether the output is interlaced or a preview
// clone, and which cut effects its items enter and leave by. The scene
// manager answers it from its frame buffer (CFrameBufferStageOutput), so
// that the stage itself never reaches the frame buffer.

namespace orvia {

class CPlayItem;
class IOutputCutEffect;

class IStageOutput
{
public:
    virtual ~IStageOutput() = default;
    virtual bool IsInterlaced() const = 0;
    // A preview clone draws the frame but advances no item.
    virtual bool IsClone() const = 0;
    // The output's cut effect in (null: none).
    virtual IOutputCutEffect* EffectIn() const = 0;
    // The cut effect out of `item` (null item: the output's own; null: none).
    virtual IOutputCutEffect* EffectOutFor(CPlayItem* item) const = 0;
};

} // namespace orvia
