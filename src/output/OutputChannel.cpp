#include "output/OutputChannel.h"

#include "output/OutputFrameTarget.h"
#include "output/compositor/FrameDescription.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/FrameBufferStageOutput.h"

#include <algorithm>

namespace orvia {

namespace {

// A target the frame can be drawn into: one with rows and columns.
bool HasSize(const CompositeTarget& target)
{
    return target.width > 0 && target.height > 0;
}

} // namespace

COutputChannel::COutputChannel(CFrameBuffer& buffer)
    : m_buffer(buffer), m_offline(buffer), m_target(&m_offline), m_drawer(buffer), m_ownCompositor(m_drawer),
      m_stage(&m_ownStage), m_compositor(&m_ownCompositor)
{
}

int32_t COutputChannel::RunFrame(OutputFrameStep step)
{
    static const std::vector<CPlayItem*> kNoItems;
    IOutputFrameTarget& target = *m_target;
    try {
        CompositeTarget where;
        const FrameStart start = target.BeginOutputFrame(step, where);
        // The frame's one check before the scene: only a frame the back-end
        // answered draw, into a target with a size, is drawn. Every frame
        // ends through the back-end, which ends what it began (a readied
        // target without a size has finished).
        const bool finished = start == FrameStart::kDraw && HasSize(where)
                                  ? Draw(step.items ? *step.items : kNoItems, where)
                                  : start == FrameStart::kDraw;
        return target.EndOutputFrame(step, start, finished);
    } catch (...) {
        target.AbandonOutputFrame();
        throw;
    }
}

bool COutputChannel::Compose(const std::vector<CPlayItem*>& items, const CompositeTarget& target)
{
    if (HasSize(target))
        return Draw(items, target);
    // An empty target draws nothing and has finished.
    const std::lock_guard frameStep(m_frameStepLock);
    m_onAir.Clear();
    return true;
}

bool COutputChannel::Draw(const std::vector<CPlayItem*>& items, const CompositeTarget& target)
{
    const std::lock_guard frameStep(m_frameStepLock);
    // The buffer's cut effects stay as they are until the frame is settled.
    const auto effects = m_buffer.LockCutEffects();
    // The buffer's answers are taken before anything is drawn.
    const CFrameBufferStageOutput output(m_buffer);
    m_stage->Stage(items, output, m_onAir);
    // The frame's description: the buffer's answers taken once, as it is drawn.
    const bool finished = m_compositor->Compose(m_drawer.Describe(m_onAir, target));
    m_stage->Settle(m_onAir);
    NoteFailedItems();
    return finished;
}

void COutputChannel::NoteFailedItems()
{
    for (const OnAirEntry& entry : m_onAir.entries) {
        if (entry.Has(OnAirFlag::kFailed) && entry.item
            && std::find(m_failedItems.begin(), m_failedItems.end(), entry.item) == m_failedItems.end()) {
            m_failedItems.push_back(entry.item);
        }
    }
}

void COutputChannel::TakeFailedItems(std::vector<CPlayItem*>& items)
{
    const std::lock_guard frameStep(m_frameStepLock);
    items.insert(items.end(), m_failedItems.begin(), m_failedItems.end());
    m_failedItems.clear();
}

void COutputChannel::UseParts(IOutputStage* stage, IOutputCompositor* compositor)
{
    const std::lock_guard frameStep(m_frameStepLock);
    m_stage = stage ? stage : &m_ownStage;
    m_compositor = compositor ? compositor : &m_ownCompositor;
}

} // namespace orvia
