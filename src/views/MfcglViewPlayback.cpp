// The canvas view as the canvas view of its frame buffers: the canvas
// playback that plays in it (started and ended here, each frame drawn on the
// buffer's canvas play thread with the view's render context and canvas
// object), the messages a playback posts, and the attachment to the buffers.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include <QTimer>

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/ports/PlaylistWaits.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"

#include <QMetaObject>
#include <QPointer>

namespace {

// The buffer's abort of a play the view ends (its prompts are answered).
constexpr int32_t kAbortPlayArgument = 1;

// A scene manager's active element: the message its output plays. The
// canvas manager plays none on the output.
bool HasActiveElement(orvia::CSceneManager* manager)
{
    return manager && manager->IsOutputManager() && manager->GetActiveItem() != nullptr;
}

} // namespace

// Attaches the view to the current frame buffer as its canvas view.
void CMfcglView::AttachAsCanvasView()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || buffer->GetCanvasView() == this)
        return;
    buffer->SetCanvasView(this);
    if (auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(m_state->document->GetFrameBufferMgr()))
        manager->SetDocumentCanvasView(this);
}

void CMfcglView::Data::DetachCanvasViews()
{
    orvia::IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    if (!manager)
        return;
    for (int32_t number = 0; number < manager->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (!buffer || buffer->GetCanvasView() != &owner)
            continue;
        // A playback draws with this view: it ends before the view goes.
        if (buffer->IsCanvasPlayActive() || buffer->IsCanvasThreadBusy())
            buffer->SuspendPlayThread();
        buffer->SetCanvasView(nullptr);
    }
    if (auto* owner = dynamic_cast<orvia::CFrameBufferMgr*>(manager))
        owner->SetDocumentCanvasView(nullptr);
}

// Plays the current frame buffer's canvas message in this view from its
// current frame; false without a frame buffer or render context, or
// while a playback runs.
bool CMfcglView::StartCanvasPlayback()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !m_pContext || buffer->IsCanvasPlayActive())
        return false;
    // A playlist line's wait (key, delay, time code) holds its take here.
    if (orvia::IPlaylistWaits* waits = orvia::PlaylistWaits(); waits && !waits->WaitForPlaylist())
        return false;
    AttachAsCanvasView();
    m_state->RefreshCanvasBackground();
    // The play thread draws with the view's context: this thread lets go of it.
    if (m_pContext->IsCurrent())
        m_pContext->DoneCurrent();
    m_state->playingEvent.Reset();
    if (!buffer->StartPlayThread()) {
        m_state->playingEvent.Set();
        return false;
    }
    UpdateTransportState();
    if (m_state->viewTimer)
        m_state->viewTimer->start();
    return true;
}

// Whether the canvas playback runs on frame buffer `number` (-1: the
// current one); false without that buffer.
bool CMfcglView::IsCanvasPlaybackRunning(int32_t number) const
{
    orvia::IFrameBufferManager* manager = m_state->document ? m_state->document->GetFrameBufferMgr() : nullptr;
    if (!manager)
        return false;
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(
        manager->GetFrameBuffer(number < 0 ? manager->GetCurrentNumber() : number));
    return buffer && buffer->IsCanvasPlayActive();
}

void CMfcglView::Data::StopPlay(bool force)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    const bool playing =
        buffer && (buffer->IsCanvasPlayActive() || buffer->IsPlaying() || (force && buffer->IsCanvasThreadBusy()));
    if (!playing) {
        // Nothing plays: the play state stays as it is.
        owner.UpdateTransportState();
        return;
    }
    // The play flag goes down and the play thread ends after its frame; the
    // scene's templates are prepared for editing again.
    buffer->SuspendPlayThread();
    UpdatePositionText();
    playingEvent.Set();
    UpdateEndFrame();
    // The canvas stays on the frame the play reached.
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->SetAnimationLength(&owner, buffer->GetCurrentFrame(), false, nullptr);
    owner.UpdateTransportState();
    InvalidateWhole();
}

void CMfcglView::Data::AbortPlay(bool force)
{
    if (orvia::CFrameBuffer* buffer = owner.GetFrameBuffer())
        buffer->AbortPlay(kAbortPlayArgument);
    StopPlay(force);
}

void CMfcglView::Data::EnsureFrameBufferContext(bool force)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (buffer && (buffer->IsPlaying() || buffer->IsCanvasPlayActive()))
        buffer->SetCancelRequested(true);
    StopPlay(force);
}

intptr_t CMfcglView::Data::OnCanvasPlay(int32_t number, bool started)
{
    orvia::IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    auto* buffer = manager ? dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
    // While a manager of the buffer plays a message of its own (the main one
    // at a start, the overlay one at an end) that play owns the buffer.
    if (buffer && HasActiveElement(buffer->GetSceneManager(!started)))
        return 0;
    if (started) {
        // The canvas shows the play: its end frame and the canvas time follow.
        // The buffer keeps its play flag up while the playback draws with
        // the view's context (the view does not draw meanwhile), and its
        // playback prepares the scene's templates itself.
        UpdateEndFrame();
        if (const orvia::CFrameBuffer* current = owner.GetFrameBuffer()) {
            if (CCurrentTime* time = orvia::Service<CCurrentTime>())
                time->SetAnimationLength(&owner, current->GetCurrentFrame(), false, nullptr);
        }
        return 0;
    }
    if (buffer && manager->GetCurrentNumber() != number) {
        // Another buffer's playback ended: that buffer stops, the canvas,
        // its LIVE mode and its transport stay as they are.
        if (buffer->IsCanvasPlayActive())
            buffer->SuspendPlayThread();
        return 0;
    }
    if (buffer && !buffer->IsCanvasPlayActive() && buffer->IsPlaying()) {
        // An output play's end: its own play thread finishes it.
        owner.UpdateTransportState();
        return 0;
    }
    const bool live = liveRendering;
    StopPlay(false);
    liveRendering = live;
    return 0;
}

// ---- IOutputCanvasView (the canvas play thread) ----

bool CMfcglView::MakeCurrent(bool on)
{
    if (!m_pContext)
        return false;
    if (!on) {
        if (m_pContext->IsCurrent())
            m_pContext->DoneCurrent();
        return true;
    }
    if (!m_pContext->IsCurrent() && !m_pContext->MakeCurrent())
        return false;
    orvia::SetCurrentContextType(ContextTypeWin);
    return true;
}

void CMfcglView::BeginFrame()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !CreateCanvasFBO(m_state->CanvasSizeOf(*buffer), false, 0))
        return;
    m_state->BeginCanvasFBO();
}

void CMfcglView::PresentFrame(int32_t frame)
{
    (void)frame;
    if (!m_state->PresentCanvasFBO())
        return;
    m_state->playedFrames.fetch_add(1);
    Invalidate();
}

void CMfcglView::PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    QPointer<CMfcglView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, message, wParam, lParam] {
            if (self)
                self->m_state->OnPlayMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

void CMfcglView::Data::OnPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    lastPlayMessage = message;
    if (message == orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE) {
        playingEvent.Set();
        if (viewTimer)
            viewTimer->stop();
        OnPlayDone();
        InvalidateWhole();
    } else if (message == orvia::msg::UWM_CANVAS_PLAY) {
        OnCanvasPlay(static_cast<int32_t>(wParam), lParam != 0);
    }
}
