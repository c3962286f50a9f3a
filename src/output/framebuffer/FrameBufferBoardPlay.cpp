// CFrameBuffer: what a back-end's own play loop (PlayHardware, play caps
// bit 0) asks of the buffer: the start and end every board's play shares,
// the hardware-busy flag, the render-busy state and drawing of one frame,
// the loop release and the frame-by-frame pause. The software play loop (FrameBufferSoftwarePlay.cpp)
// does these things itself.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/playout/PauseCheck.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "platform/log/Logger.h"

#include <GL/gl.h>

namespace orvia {

namespace {

// Transport modes: none, and the one of a frame being rendered.
constexpr int32_t kBoardPlayTransportIdle = 0;
constexpr int32_t kBoardPlayTransportRendering = 3;

} // namespace

// The board is busy with a play of its own (a still waits until it is over).
void CFrameBuffer::SetHardwareBusy(bool on)
{
    m_state->hardwareBusy.store(on);
}

bool CFrameBuffer::IsHardwareBusy() const
{
    return m_state->hardwareBusy.load();
}

// One frame of the back-end's own play renders: transport mode 3 and the busy flag.
void CFrameBuffer::SetRenderBusy(bool on)
{
    SetTransportMode(on ? kBoardPlayTransportRendering : kBoardPlayTransportIdle);
    SetBusy(on);
}

// The start of a back-end's own play: false (the play ended at once)
// without a scene, without its board (`boardReady`) or a usable play
// context; else the context is begun and the buffer runs, busy.
bool CFrameBuffer::BeginBoardPlay(bool boardReady)
{
    if (!GetScene() || !boardReady || !IsPlayContextUsable() || !BeginPlayContext()) {
        m_state->SignalPlayEnd();
        m_state->EndHardwarePlay();
        return false;
    }
    SetRunning(true);
    SetHardwareBusy(true);
    m_state->boardFrameUnrendered = false;
    return true;
}

// The back-end's play starts at `frame`: the cue, the transport, the
// timed events, and the scene enabled for the play.
void CFrameBuffer::BeginPlayAt(int32_t frame)
{
    SetCueFrame(frame);
    SetTransportPosition(frame);
    // The timed events of the message fire as the play passes their frames.
    BuildTimedEventMap();
    EnableScene(kEnableSoftwarePlay, 1, nullptr);
    SetTransportMode(kBoardPlayTransportIdle);
}

// One frame of the message drawn on the play's context, which the
// back-end then reads; false without a context (logged once a play on
// `logChannel`: the board still gets the frame, and its place in the play).
bool CFrameBuffer::DrawBoardFrame(const char* logChannel)
{
    KeepPlayContextCurrent();
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl) {
        if (!m_state->boardFrameUnrendered) {
            m_state->boardFrameUnrendered = true;
            CLogger::Instance().Log(7, logChannel, "FB%d board play without a render context", GetNumber());
        }
        return false;
    }
    gl->Viewport(0, 0, GetWidth(), GetHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    RenderCanvasFrame(true, 0, gl, nullptr, false);
    return true;
}

// The end of a back-end's own play: the context ended, the output
// standing at `shown`, the flags cleared, and the play thread told.
void CFrameBuffer::FinishBoardPlay(int32_t shown)
{
    EndPlayContext();
    EndTransportPlay();
    m_state->SignalPlayEnd();
    SetTransportMode(kBoardPlayTransportIdle);
    if (IsCurrent())
        SetTransportFrame(shown, true);
    SetCurrentFrame(shown);
    SetGlobalCurrentFrame(shown);
    if (IsCurrent()) {
        if (IOutputDocument* document = GetOutputDocument())
            document->SetAnimationLength(0);
    }
    SetHardwareBusy(false);
    SetRunning(false);
    if (IOutputCanvasView* view = GetCanvasView())
        view->Invalidate();
    ClearPreload();
    m_state->EndHardwarePlay();
}

// The back-end's play is over: the play thread ends it as it ends a software play.
void CFrameBuffer::Data::EndHardwarePlay()
{
    // The play thread then clears the playing state, sets the playing
    // event and reports the end, as after a software play.
    owner.SetHardwarePlayStarted(false);
}

// Whoever waits for the end of the output play hears of it.
void CFrameBuffer::Data::SignalPlayEnd()
{
    owner.SignalAsyncStop();
}

// The operator let the running loop go on (ReleasePause); the play clears it once used.
bool CFrameBuffer::IsLoopReleased() const
{
    return m_state->loopReleased.load();
}

void CFrameBuffer::SetLoopRelease(bool on)
{
    m_state->loopReleased.store(on);
}

// One frame of a pause of the back-end's play (`entry` starts it, null goes on
// with it): true while the pause holds.
bool CFrameBuffer::StepPause(const PauseEntry* entry)
{
    return !PollPause(entry);
}

} // namespace orvia
