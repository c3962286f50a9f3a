// CFrameBuffer: what a back-end's own play loop (PlayHardware, play caps
// bit 0) asks of the buffer: the hardware-busy flag, the render-busy state
// of one frame, the start and end of the play, the loop release and the
// frame-by-frame pause. The software play loop (FrameBufferSoftwarePlay.cpp)
// does these things itself.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/playout/PauseCheck.h"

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

void CFrameBuffer::BeginPlayAt(int32_t frame)
{
    SetCueFrame(frame);
    SetTransportPosition(frame);
    // The timed events of the message fire as the play passes their frames.
    BuildTimedEventMap();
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
