#pragma once

// COutputChannel: the frame step of one output, and the one owner of its
// three parts: the stage (what is on air, IOutputStage), the compositor
// (drawing it, IOutputCompositor) and the consumers (COutputConsumerList).
// A frame (RunFrame) calls each once, in one direction: the back-end's frame
// target begins the frame (its own work, and the target it is drawn into),
// the stage lists what is on air, the compositor draws the list, the stage
// applies what was drawn, and the target ends the frame (the read-back, the
// consumers, the end of its own work). Nothing calls back up while a frame runs:
// the stage and the compositor take the items as a list and ask the buffer
// only its own answers (CFrameBufferStageOutput), never the scene manager
// that plays.
//
// The frame buffer owns the channel of its output for the buffer's whole
// life (its consumers are called from the back-end's display thread too);
// a scene manager that is not its buffer's output one composes its frames
// through a channel of its own (the canvas frames keep their own pass
// target). One frame step runs at a time (the frame-step lock).

#include "output/OfflineFrameTarget.h"
#include "output/framebuffer/FrameBufferItemDrawer.h"
#include "output/framebuffer/OutputConsumerList.h"
#include "output/compositor/FrameCompositor.h"
#include "output/scenes/OnAirFrame.h"
#include "output/scenes/PlayItemStage.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace orvia {

class CFrameBuffer;
class CFrameBufferObject;
class CPlayItem;
class IOutputStage;
class IOutputCompositor;

class COutputChannel
{
public:
    explicit COutputChannel(CFrameBuffer& buffer);
    COutputChannel(const COutputChannel&) = delete;
    COutputChannel& operator=(const COutputChannel&) = delete;

    // One output frame through the back-end's frame target: its answer, the
    // kOutputFrame* bits the target's EndOutputFrame gives.
    int32_t RunFrame(OutputFrameStep step);
    // The back-end's frame target (not owned; it outlives the frames it is
    // given); null for the channel's own, an output that shows nothing.
    void UseTarget(IOutputFrameTarget* target) { m_target = target ? target : &m_offline; }
    // The stage and the compositor alone, into `target`: the stage lists
    // the items' passes, the compositor draws and reads them back, the stage
    // applies what was drawn. True when every item has finished (and for an
    // empty target, which draws nothing).
    bool Compose(const std::vector<CPlayItem*>& items, const CompositeTarget& target);

    // The stage and the compositor a frame uses (not owned); null for the
    // channel's own (a CPlayItemStage, a CFrameCompositor over the buffer's
    // item drawer).
    void UseParts(IOutputStage* stage, IOutputCompositor* compositor);
    // The own compositor's pass target (null until one is made), and the
    // release of its targets on the buffer's context.
    CFrameBufferObject* GetPassTarget() const { return m_ownCompositor.GetPassTarget(); }
    void ReleaseTargets() { m_ownCompositor.ReleaseTargets(); }
    // The consumers the back-end hands each frame to.
    COutputConsumerList& Consumers() { return m_consumers; }
    // Appends the items whose drawing threw in the frames since the last
    // call (each once) and forgets them: their scene manager expels them
    // between frames (nothing calls up to it while a frame runs).
    void TakeFailedItems(std::vector<CPlayItem*>& items);

private:
    // The stage, the compositor and the settle of one frame into `target`,
    // which has a size. True when every item has finished.
    bool Draw(const std::vector<CPlayItem*>& items, const CompositeTarget& target);
    // Notes the items of the frame just drawn whose drawing threw.
    void NoteFailedItems();

    CFrameBuffer& m_buffer;
    COfflineFrameTarget m_offline;
    IOutputFrameTarget* m_target; // set before the buffer plays; the play thread's
    CFrameBufferItemDrawer m_drawer; // the buffer as the compositor asks it while it draws
    mutable std::mutex m_frameStepLock; // guards the parts in use and m_onAir: one frame step at a time
    CPlayItemStage m_ownStage;
    CFrameCompositor m_ownCompositor;
    IOutputStage* m_stage;
    IOutputCompositor* m_compositor;
    OnAirFrame m_onAir; // kept from frame to frame: a frame allocates nothing
    std::vector<CPlayItem*> m_failedItems; // guarded by m_frameStepLock
    COutputConsumerList m_consumers;
};

} // namespace orvia
