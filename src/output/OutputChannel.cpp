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
    : m_buffer(buffer), m_drawer(buffer), m_ownCompositor(m_drawer), m_stage(&m_ownStage), m_compositor(&m_ownCompositor)
{
}

int32_t COutputChannel::RunFrame(IOutputFrameTarget& target, int32_t frame, const std::vector<CPlayItem*>& items)
{
    CompositeTarget where;
    // The one check before the scene: a target the back-end refused and one
    // without a size both draw nothing. The frame still ends through the
    // back-end, which ends what it readied (an empty target has finished).
    const bool readied = target.BeginTarget(frame, items, where);
    const bool finished = readied && HasSize(where) ? Draw(items, where) : readied;
    return target.EndTarget(frame, readied, finished);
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
