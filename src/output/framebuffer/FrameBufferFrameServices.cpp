// Small services of a frame buffer that the play loops and the user
// interface call often: whether a status text is asked for, the frame set
// as the cue of a running output or as the current frame, and the active
// message of the selected scene manager.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/playout/TransportMgr.h"

#include "output/scenes/SceneManager.h"

namespace orvia {

bool CFrameBuffer::HasStatusText()
{
    return !GetDefaultStatusText().isEmpty();
}

void CFrameBuffer::SetCurrentFrameOrCue(int32_t frame, bool cueWhenRunning)
{
    if (cueWhenRunning && IsRunning()) {
        // The running play goes on from its own frame; the cue moves.
        SetCueFrame(frame);
        return;
    }
    MoveFollowingTransport(*this, *m_state->transport, frame);
    SetCurrentFrame(frame);
}

CPlayItem* CFrameBuffer::GetActiveItem()
{
    CSceneManager* manager = GetOutputSelected() ? GetOutputSceneManager() : GetCanvasSceneManager();
    return manager ? manager->GetActiveItem() : nullptr;
}

} // namespace orvia
