// The frame buffer's transport: the frame timer, its frame and pauses, and
// the wait of a running output, all through the transport the buffer was
// given when it was made (ports/OutputTransport.h), or its own frame clock
// (playout/TransportMgr.h).

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/OutputKinds.h"
#include "output/ports/OutputTransport.h"

namespace orvia {

// Starts the transport's timer; needs a manager whose document has a
// canvas view.
bool CFrameBuffer::StartTransportTimer(int32_t intervalMs, int32_t frame, bool callback)
{
    if (!m_state->manager || !m_state->manager->HasCanvasView()) {
        return false;
    }
    return m_state->transport->Start(intervalMs, frame, callback);
}

bool CFrameBuffer::StopTransportTimer()
{
    m_state->transport->Stop();
    return true;
}

bool CFrameBuffer::WaitTransportTimer(uint32_t timeoutMs)
{
    return m_state->transport->Wait(timeoutMs);
}

int32_t CFrameBuffer::WaitTransport(uint32_t timeoutMs)
{
    if (!IsRunning()) {
        return -1;
    }
    return m_state->transport->Wait(timeoutMs) ? 0 : 1;
}

// Stores the frame; while the buffer runs with the timer stopped the
// transport is refreshed; with `post`, whether the frame was posted to
// the transport window, else true.
bool CFrameBuffer::SetTransportFrame(int32_t frame, bool post)
{
    m_state->transport->SetFrame(frame);
    if (!m_state->transport->IsTimerRunning() && IsRunning()) {
        m_state->transport->Refresh();
    }
    return post ? m_state->transport->PostFrame() : true;
}

int32_t CFrameBuffer::GetTransportFrame() const
{
    return m_state->transport->GetFrame();
}

bool CFrameBuffer::SetTransportPosition(int32_t frame)
{
    m_state->transport->SetFrame(frame);
    m_state->transport->Reset();
    return true;
}

// Runs the transport's timer from `frame` at the current message's rate
// (its step drives the frames while the buffer runs); while running, an
// output that is not a rendered one fires frame-buffer event 8.
bool CFrameBuffer::TransportPlay(int32_t frame)
{
    if (!GetCurrentItem()) {
        return false;
    }
    // The current message's rate (its own picture, else the buffer's).
    CS standard;
    GetCS(&standard);
    const double rate = standard.frameRate > 0.0f ? standard.frameRate : 29.97;
    const auto intervalMs = static_cast<int32_t>(1000.0 / rate);
    const bool running = IsRunning();
    if (!m_state->manager || !m_state->manager->HasCanvasView()) {
        return false;
    }
    if (!m_state->transport->Start(intervalMs, frame, running)) {
        return false;
    }
    if (running && !IsRenderedOutputNotLight()) {
        FireFrameBufferEvent(8);
    }
    return true;
}

// While the timer runs: `value` 0 clears the pause countdown, any other
// queues a pause of `value` at `frame`.
bool CFrameBuffer::TransportStep(int32_t frame, int32_t value)
{
    if (m_state->transport->IsTimerRunning()) {
        if (value == 0) {
            m_state->transport->ClearPauseCountdown();
        } else {
            m_state->transport->AddPause(frame, value);
        }
    }
    return true;
}

bool CFrameBuffer::TransportStop()
{
    if (m_state->transport->IsTimerRunning()) {
        m_state->transport->ClearPauseCountdown();
    }
    return true;
}

bool CFrameBuffer::TransportIsRunning()
{
    return m_state->transport->IsTimerRunning() && m_state->transport->Tick();
}

// Ends a transport-driven play: the timer stops, the status line goes
// back to the default (refreshed), and when a timer was stopped while the
// buffer runs, event 9 (cancelled) or 13 (ended). Whether a timer was
// stopped.
bool CFrameBuffer::EndTransportPlay()
{
    const bool stopped = m_state->transport->IsTimerRunning();
    m_state->transport->Stop();
    ShowStatus(QString());
    if (stopped && IsRunning()) {
        FireFrameBufferEvent(IsCancelRequested() ? 9 : 13);
    }
    return stopped;
}

// The canvas view brings its transport controls up to date (nothing
// without a view that has them).
void CFrameBuffer::UpdateTransportState()
{
    if (ITransportView* view = GetCanvasTransportView()) {
        view->UpdateTransportState();
    }
}

// An output drawn by this program (every kind but the plain window), and
// the same without the light SD model (the back-end's GetOutputKind).
bool CFrameBuffer::IsRenderedOutput() const
{
    return OutputKind::IsRendered(static_cast<uint32_t>(GetOutputKind()), true);
}

bool CFrameBuffer::IsRenderedOutputNotLight() const
{
    return OutputKind::IsRendered(static_cast<uint32_t>(GetOutputKind()), false);
}

} // namespace orvia
