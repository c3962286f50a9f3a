// The frame step of an output: the stage lists what is on air, the
// compositor draws and reads it back, the stage applies what was drawn.
// Nothing calls back up: the compositor draws only from the list, and the
// stage runs before and after it, never during.

#include "output/scenes/SceneManager.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/render/FrameCompositor.h"
#include "output/scenes/FrameBufferStageOutput.h"
#include "output/scenes/PlayItemStage.h"

#include <mutex>

namespace orvia {

void CSceneManager::GetStripRows(int32_t height, int32_t strips, int32_t index, int32_t* y, int32_t* rows)
{
    // Passes through to the compositor, which reads the strips back.
    CFrameCompositor::GetStripRows(height, strips, index, y, rows);
}

void CSceneManager::UseFrameParts(IOutputStage* stage, IOutputCompositor* compositor)
{
    const std::lock_guard frameStep(m_frameStepLock);
    if (!m_ownStage) {
        m_ownStage = std::make_unique<CPlayItemStage>();
    }
    if (!m_ownCompositor && m_frameBuffer) {
        m_ownCompositor = std::make_unique<CFrameCompositor>(*m_frameBuffer);
    }
    m_stage = stage ? stage : m_ownStage.get();
    m_compositor = compositor ? compositor : m_ownCompositor.get();
}

CFrameBufferObject* CSceneManager::GetPassTarget() const
{
    return m_ownCompositor ? m_ownCompositor->GetPassTarget() : nullptr;
}

void CSceneManager::ReleaseFrameTargets()
{
    if (m_ownCompositor) {
        m_ownCompositor->ReleaseTargets();
    }
}

bool CSceneManager::RenderFrame(int32_t width, int32_t height, uint8_t* destination, uint32_t format, uint32_t flags,
                                bool* finished, const std::vector<CPlayItem*>* items)
{
    if (!items || !m_frameBuffer || !m_compositor) {
        return false;
    }
    const std::lock_guard frameStep(m_frameStepLock);
    const bool sized = width > 0 && height > 0;
    if (sized) {
        const CFrameBufferStageOutput output(*m_frameBuffer);
        m_stage->Stage(*items, output, m_onAir);
    } else {
        m_onAir.Clear();
    }
    bool allFinished = m_compositor->Compose(m_onAir, CompositeTarget{width, height, destination, format, flags});
    m_stage->Settle(m_onAir);
    if (!sized || GetPlayMapSize() == 0) {
        allFinished = true;
    }
    if (finished) {
        *finished = allFinished;
    }
    return !allFinished;
}

} // namespace orvia
