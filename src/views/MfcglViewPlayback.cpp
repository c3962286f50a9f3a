// The canvas view as the canvas view of its frame buffers: the canvas
// playback that plays in it (started and ended here, each frame drawn on the
// buffer's canvas play thread with the view's render context and canvas
// object), the messages a playback posts, and the attachment to the buffers.

#include "views/MfcglView.h"

#include <QTimer>

#include "document/TimelineDoc.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/gl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/threads/UiThread.h"

#include <QMetaObject>
#include <QPointer>

void CMfcglView::AttachAsCanvasView()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || buffer->GetCanvasView() == this)
        return;
    buffer->SetCanvasView(this);
    if (auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(m_pDocument->GetFrameBufferMgr()))
        manager->SetDocumentCanvasView(this);
}

void CMfcglView::DetachCanvasViews()
{
    orvia::IFrameBufferManager* manager = m_pDocument ? m_pDocument->GetFrameBufferMgr() : nullptr;
    if (!manager)
        return;
    for (int32_t number = 0; number < manager->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (!buffer || buffer->GetCanvasView() != this)
            continue;
        // A playback draws with this view: it ends before the view goes.
        if (buffer->IsCanvasPlayActive() || buffer->IsCanvasThreadBusy())
            buffer->SuspendPlayThread();
        buffer->SetCanvasView(nullptr);
    }
    if (auto* owner = dynamic_cast<orvia::CFrameBufferMgr*>(manager))
        owner->SetDocumentCanvasView(nullptr);
}

bool CMfcglView::StartCanvasPlayback()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !m_pContext || buffer->IsCanvasPlayActive())
        return false;
    AttachAsCanvasView();
    RefreshCanvasBackground();
    // The play thread draws with the view's context: this thread lets go of it.
    if (m_pContext->IsCurrent())
        m_pContext->DoneCurrent();
    m_playingEvent.Reset();
    if (!buffer->StartPlayThread()) {
        m_playingEvent.Set();
        return false;
    }
    UpdateTransportState();
    if (m_viewTimer)
        m_viewTimer->start();
    return true;
}

bool CMfcglView::IsCanvasPlaybackRunning(int32_t number) const
{
    orvia::IFrameBufferManager* manager = m_pDocument ? m_pDocument->GetFrameBufferMgr() : nullptr;
    if (!manager)
        return false;
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(
        manager->GetFrameBuffer(number < 0 ? manager->GetCurrentNumber() : number));
    return buffer && buffer->IsCanvasPlayActive();
}

void CMfcglView::StopCanvasPlayback(bool flag)
{
    (void)flag;
    if (orvia::CFrameBuffer* buffer = GetFrameBuffer())
        buffer->SuspendPlayThread();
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
    if (!buffer || !CreateCanvasFBO(CanvasSizeOf(*buffer), false, 0))
        return;
    BeginCanvasFBO();
}

void CMfcglView::PresentFrame(int32_t frame)
{
    (void)frame;
    if (!PresentCanvasFBO())
        return;
    m_playedFrames.fetch_add(1);
    Invalidate();
}

void CMfcglView::PostPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    QPointer<CMfcglView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, message, wParam, lParam] {
            if (self)
                self->OnPlayMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

void CMfcglView::OnPlayMessage(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    m_lastPlayMessage = message;
    if (message == orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE) {
        m_playingEvent.Set();
        if (m_viewTimer)
            m_viewTimer->stop();
        OnPlayDone();
        InvalidateWhole();
    } else if (message == orvia::msg::UWM_CANVAS_PLAY_ENDED) {
        CLogger::Instance().Log(1, "Main", "FB%d canvas playback reached its end (%d)", static_cast<int>(wParam),
                                static_cast<int>(lParam));
    }
}
