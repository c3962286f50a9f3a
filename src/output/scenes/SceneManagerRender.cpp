// The scene manager's entry to the frame step, for callers that hand it a
// list of items themselves (the play does not: its back-end runs the
// buffer's channel, COutputChannel, and nothing of the manager is called
// while a frame runs). The step itself is the channel's.

#include "output/scenes/SceneManager.h"

#include "output/OutputChannel.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameCompositor.h"

namespace orvia {

void CSceneManager::GetStripRows(int32_t height, int32_t strips, int32_t index, int32_t* y, int32_t* rows)
{
    // Passes through to the compositor, which reads the strips back.
    CFrameCompositor::GetStripRows(height, strips, index, y, rows);
}

COutputChannel* CSceneManager::FrameChannel() const
{
    if (!m_frameBuffer)
        return nullptr;
    if (m_frameBuffer->GetOutputSceneManager() == this)
        return &m_frameBuffer->OutputChannel();
    std::call_once(m_ownChannelMade, [this] { m_ownChannel = std::make_unique<COutputChannel>(*m_frameBuffer); });
    return m_ownChannel.get();
}

void CSceneManager::UseFrameParts(IOutputStage* stage, IOutputCompositor* compositor)
{
    if (COutputChannel* channel = FrameChannel())
        channel->UseParts(stage, compositor);
}

CFrameBufferObject* CSceneManager::GetPassTarget() const
{
    const COutputChannel* channel = FrameChannel();
    return channel ? channel->GetPassTarget() : nullptr;
}

void CSceneManager::ReleaseFrameTargets()
{
    if (COutputChannel* channel = FrameChannel())
        channel->ReleaseTargets();
}

bool CSceneManager::RenderFrame(int32_t width, int32_t height, uint8_t* destination, uint32_t format, uint32_t flags,
                                bool* finished, const std::vector<CPlayItem*>* items)
{
    COutputChannel* channel = items ? FrameChannel() : nullptr;
    if (!channel) {
        return false;
    }
    bool allFinished = channel->Compose(*items, CompositeTarget{width, height, destination, format, flags});
    ExpelFailedItems();
    if (GetPlayMapSize() == 0) {
        allFinished = true;
    }
    if (finished) {
        *finished = allFinished;
    }
    return !allFinished;
}

} // namespace orvia
