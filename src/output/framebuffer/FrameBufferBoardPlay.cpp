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

void CFrameBuffer::SetHardwareBusy(bool on)
{
    m_state->hardwareBusy.store(on);
}

bool CFrameBuffer::IsHardwareBusy() const
{
    return m_state->hardwareBusy.load();
}

void CFrameBuffer::SetRenderBusy(bool on)
{
    SetTransportMode(on ? kBoardPlayTransportRendering : kBoardPlayTransportIdle);
    SetBusy(on);
}

bool CFrameBuffer::BeginBoardPlay(bool boardReady)
{
    if (!GetScene() || !boardReady || !IsPlayContextUsable() || !BeginPlayContext()) {
        SignalPlayEnd();
        EndHardwarePlay();
        return false;
    }
    SetRunning(true);
    SetHardwareBusy(true);
    m_state->boardFrameUnrendered = false;
    return true;
}

void CFrameBuffer::BeginPlayAt(int32_t frame)
{
    SetCueFrame(frame);
    SetTransportPosition(frame);
    // The timed events of the message fire as the play passes their frames.
    BuildTimedEventMap();
    EnableScene(kEnableSoftwarePlay, 1, nullptr);
    SetTransportMode(kBoardPlayTransportIdle);
}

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

void CFrameBuffer::FinishBoardPlay(int32_t shown)
{
    EndPlayContext();
    EndTransportPlay();
    SignalPlayEnd();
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
    EndHardwarePlay();
}

void CFrameBuffer::EndHardwarePlay()
{
    // The play thread then clears the playing state, sets the playing
    // event and reports the end, as after a software play.
    SetHardwarePlayStarted(false);
}

void CFrameBuffer::SignalPlayEnd()
{
    SignalAsyncStop();
}

bool CFrameBuffer::IsLoopReleased() const
{
    return m_state->loopReleased.load();
}

void CFrameBuffer::SetLoopRelease(bool on)
{
    m_state->loopReleased.store(on);
}

bool CFrameBuffer::StepPause(const PauseEntry* entry)
{
    return !PollPause(entry);
}

} // namespace orvia
