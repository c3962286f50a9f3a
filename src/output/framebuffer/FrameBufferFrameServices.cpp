// Small services of a frame buffer that the play loops and the user
// interface call often: whether a status text is asked for, the frame set
// as the cue of a running output or as the current frame, and the active
// message of the selected scene manager.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/playout/TransportMgr.h"

#include "output/scenes/SceneManager.h"

namespace orvia {

// Small frame and item services (FrameBufferFrameServices.cpp):
// whether the scenes on air ask for a status text now;
bool CFrameBuffer::HasStatusText()
{
    return !GetDefaultStatusText().isEmpty();
}

// the frame becomes the cue frame of a running output (with
// `cueWhenRunning`), else the current frame;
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

// the active message of the selected scene manager (the output's when
// the last selection went to the output, else the canvas's); null
// without that manager.
CPlayItem* CFrameBuffer::GetActiveItem()
{
    CSceneManager* manager = GetOutputSelected() ? GetOutputSceneManager() : GetCanvasSceneManager();
    return manager ? manager->GetActiveItem() : nullptr;
}

} // namespace orvia
