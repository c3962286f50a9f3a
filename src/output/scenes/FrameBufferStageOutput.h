#pragma once

// CFrameBufferStageOutput: a frame buffer as the stage sees it for one
// frame. Whether it is interlaced or a clone, and its cut effect in, are
// taken once when the frame is staged; the effect out is asked item by item
// (a back-end may choose it by item).

#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/StageOutput.h"

namespace orvia {

class CFrameBufferStageOutput final : public IStageOutput
{
public:
    explicit CFrameBufferStageOutput(CFrameBuffer& buffer)
        : m_buffer(buffer), m_interlaced(buffer.IsInterlaced()), m_clone(buffer.GetCloneParent() != nullptr),
          m_effectIn(buffer.GetCutEffectIn())
    {
    }
    bool IsInterlaced() const override { return m_interlaced; }
    bool IsClone() const override { return m_clone; }
    IOutputCutEffect* EffectIn() const override { return m_effectIn; }
    IOutputCutEffect* EffectOutFor(CPlayItem* item) const override { return m_buffer.GetEffectOutFor(item); }

private:
    CFrameBuffer& m_buffer;
    const bool m_interlaced;
    const bool m_clone;
    IOutputCutEffect* const m_effectIn;
};

} // namespace orvia
