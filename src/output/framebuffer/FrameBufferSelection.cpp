// The frame buffer's selection draw (RenderSelection, also the draw of an
// output-sized capture) and the accelerated-play requests applied between
// frames (AdvanceAcceleratedFrame).

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/GLSelect.h"
#include "output/scenes/PlayItem.h"
#include "platform/egl/GLHeaders.h"

#include <cmath>

namespace orvia {

namespace {

// Select flags of a selection draw.
constexpr uint32_t kSelectPairedPlay = 16;
constexpr uint32_t kSelectClonePlay = 32;
constexpr uint32_t kSelectCanvas = 2;

} // namespace

// Draws the scene once for GL selection (or a capture at the output's
// size): select flags 16 for a play on a paired buffer, 32 for a play of
// a clone, else 2; the scene enabled, the render state set, depth
// cleared, one canvas frame drawn (`direct`: each node at its own
// frame), the stencil test off and the select flags cleared again. The
// scene's render result; false without a scene.
bool CFrameBuffer::RenderSelection(int32_t argument, CPlayItem* item, bool direct)
{
    (void)argument;
    CSceneGraph* scene = item && item->GetScene() ? item->GetScene() : GetScene();
    if (!scene)
        return false;
    const bool plays = IsPlaying();
    uint32_t flags = kSelectCanvas;
    if (GetAlternateBuffer() && plays)
        flags = kSelectPairedPlay;
    else if (GetCloneParent() && plays)
        flags = kSelectClonePlay;
    m_state->selectFlags.store(flags);
    EnableScene(kEnableSelection, 1, item);
    CGL* gl = GL(ContextTypeCurrent);
    glInitNames();
    glPushName(0);
    m_state->SetupRenderState(true, item);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const bool result = RenderCanvasFrame(false, 0, gl, item, direct);
    m_state->SetupRenderState(false, item);
    glPopName();
    m_state->selectFlags.store(0);
    return result;
}

bool CFrameBuffer::AdvanceAcceleratedFrame()
{
    const int32_t count = m_state->accelPlayCount.exchange(0);
    if (count == 0)
        return false;
    const auto step = static_cast<int32_t>(std::lround(GetFrameRate()));
    const CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    const bool running = IsRunning();
    const int32_t end = running ? m_state->GetPlayEndFrame() : GetEndFrame();
    const int32_t start = running ? GetCueFrame() : root->GetCurrentFrame();
    const int32_t newEnd = end + step * count;
    // The message must still end after where it starts.
    if (!GetScene() || newEnd <= start)
        return false;
    m_state->endFrame.store(newEnd);
    if (GetFieldWord() != 0)
        m_state->playEndFrame.store(newEnd);
    m_state->accelPlayEvent.Set();
    if (end != start)
        SetPlaySpeed(static_cast<double>(newEnd - start) / static_cast<double>(end - start));
    return true;
}

} // namespace orvia
