// The canvas playback: the canvas message played in the canvas view, frame
// by frame at the buffer's exact rate, on the buffer's canvas play thread,
// until it reaches its end, meets an "Events" pause that ends playbacks, is
// a static message shown twice, or is ended by SuspendPlayThread.
//
// Reports: after every playback UWM_FRAMEBUFFER_VIEW_UPDATE goes to the
// view; UWM_CANVAS_PLAY with the buffer number tells the view the playback
// started (kCanvasPlayStarted) and, when it played to its end, that it ended
// (kCanvasPlayEnded). A view with an active frame capture hears event
// 35 at the start, a frame report (kind 100) for every frame and event 37
// at the end, each with the capture's id.

#include "output/ports/OutputTransport.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/playout/FramePacer.h"
#include "output/playout/TransportMgr.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/OutputPlayThread.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/PluginEvents.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace orvia {

namespace {

constexpr int32_t kEventCaptureStarted = 35;
constexpr int32_t kEventCaptureEnded = 37;
constexpr int32_t kFrameReportCaptured = 100;
constexpr int32_t kEndPlaybackArgument = 4;
// How long SuspendPlayThread waits for a busy playback to end.
constexpr auto kSuspendWait = std::chrono::milliseconds(1000);

void FireCaptureEvent(int32_t event, int32_t captureId)
{
    if (IPluginEvents* events = Service<IPluginEvents>()) {
        events->FireEventEx(event, Variant::FromI4(captureId));
    }
}

} // namespace

// Starts the canvas playback of the canvas message on the buffer's
// canvas play thread; false without a canvas view, while one is active,
// or when no thread could be had. At or past the end it restarts at 0.
bool CFrameBuffer::StartPlayThread()
{
    IOutputCanvasView* view = GetCanvasView();
    if (!view) {
        return false;
    }
    CSceneGraph* scene = GetScene();
    CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    const int32_t end = GetEndFrame() > 0 ? GetEndFrame() : (scene ? scene->GetMaxEndFrame() : 0);
    if (root->GetCurrentFrame() >= end || m_state->restart.load()) {
        MoveFollowingTransport(*this, *m_state->transport, 0);
        root->SetCurrentFrame(0);
    }
    if (IsCanvasPlayActive()) {
        return false;
    }
    ShowStatus(QString());
    m_state->playing.store(true);
    m_state->playingEvent.Reset();
    m_state->restart.store(false);
    if (scene) {
        scene->PrepareTemplates(true, true);
    }
    std::lock_guard lock(m_state->canvasThreadLock);
    if (!m_state->canvasPlayThread) {
        m_state->canvasPlayThread = std::make_unique<COutputPlayThread>(
            [this](COutputPlayThread&) {
                m_state->canvasThreadBusy.store(true);
                try {
                    PlayOnCanvas();
                } catch (...) {
                    CLogger::Instance().Log(15, "FB", "FB%d canvas playback caught exception", GetNumber());
                    m_state->ReleaseCanvasFrame();
                    std::lock_guard lock(m_state->canvasThreadLock);
                    if (!m_state->IsSetAsideCanvasThread())
                        m_state->canvasPlayActive.store(false);
                }
                if (IOutputCanvasView* current = GetCanvasView()) {
                    current->MakeCurrent(false);
                    current->PostPlayMessage(msg::UWM_FRAMEBUFFER_VIEW_UPDATE, 0, 0);
                }
                // A thread set aside no longer owns the flag: it is the
                // thread's that serves the next start.
                std::lock_guard lock(m_state->canvasThreadLock);
                if (!m_state->IsSetAsideCanvasThread())
                    m_state->canvasThreadBusy.store(false);
            },
            nullptr, ThreadPriority::Highest);
    }
    m_state->canvasPlayActive.store(true);
    m_state->canvasPlayThread->Resume();
    return true;
}

// Ends the canvas playback: the loop stops at its next frame; a thread
// still busy after a second is asked to quit, logged and set aside (a
// new one serves the next start). When the frame it was in returns, that
// playback shows nothing more and leaves the buffer's current frame,
// flags and timing to the playback that may run by then.
void CFrameBuffer::SuspendPlayThread()
{
    m_state->canvasPlayActive.store(false);
    {
        std::lock_guard lock(m_state->canvasThreadLock);
        const bool onPlayThread = m_state->canvasPlayThread && m_state->canvasPlayThread->IsThisThread();
        if (m_state->canvasPlayThread && !onPlayThread) {
            m_state->canvasPlayThread->Wake();
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + kSuspendWait;
    bool busy = false;
    while (true) {
        {
            std::lock_guard lock(m_state->canvasThreadLock);
            busy = m_state->canvasPlayThread && !m_state->canvasPlayThread->IsThisThread() && m_state->canvasThreadBusy.load();
        }
        if (!busy || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (busy) {
        // A playback that does not end is never frozen from outside: it is
        // asked to quit and set aside; the next start makes a new thread.
        std::lock_guard lock(m_state->canvasThreadLock);
        CLogger::Instance().Log(1, "FB", "FB%d canvas playback did not end within %d ms; its thread is set aside",
                                GetNumber(), static_cast<int32_t>(kSuspendWait.count()));
        m_state->canvasPlayThread->RequestQuit();
        m_state->abandonedCanvasThreads.push_back(std::move(m_state->canvasPlayThread));
        m_state->canvasThreadBusy.store(false);
    }
    if (CSceneGraph* scene = GetScene()) {
        scene->PrepareTemplates(false, false);
    }
    m_state->playing.store(false);
    m_state->playingEvent.Set();
}

int32_t CFrameBuffer::PlayOnCanvas()
{
    IOutputCanvasView* view = GetCanvasView();
    CSceneManager* canvas = GetCanvasSceneManager();
    CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr;
    // The message is touched under a frame claim only (see ClaimCanvasFrame):
    // a thread set aside before it began leaves it alone.
    if (item && !m_state->ClaimCanvasFrame(item)) {
        return 1;
    }
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    if (!view || !scene || !view->MakeCurrent(true)) {
        if (item) {
            m_state->ReleaseCanvasFrame();
        }
        m_state->canvasPlayActive.store(false);
        return 0;
    }
    const bool still = scene->IsStatic(true);
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled()) {
        log.Log(1, "Main", "FB%d canvas playback starting", GetNumber());
    }
    view->PostPlayMessage(msg::UWM_CANVAS_PLAY, GetNumber(), kCanvasPlayStarted);
    const int32_t captureId = view->GetCaptureId();
    if (captureId != 0) {
        FireCaptureEvent(kEventCaptureStarted, captureId);
    }
    m_state->SetupRenderState(true, item);
    scene->PrepareTemplates(true, false);
    item->SetPlayState(PlayState::kCanvasPlaying, true);
    bool itemGone = m_state->ReleaseCanvasFrame();
    CFramePacer pacer(ExactFrameRate(GetFrameRate()), false);
    pacer.Start();
    int32_t frame = 0;
    const bool timing = GetTimingStatistics();
    // A playback set aside by SuspendPlayThread stops at its next look: the
    // next start may already have set the active flag again for its own.
    while (!itemGone && canvas->GetCurrentItem() == item && IsCanvasPlayActive() && !m_state->CanvasThreadWasSetAside()) {
        if (timing) {
            if (frame == 0 && !m_state->timingStats.IsRunning()) {
                m_state->timingStats.Reset();
            }
            m_state->timingStats.Start();
        }
        SetCurrentFrame(frame);
        // The transport bar's counter follows the playback.
        m_state->transport->SetFrame(frame);
        m_state->transport->Refresh();
        view->BeginFrame();
        // Set aside meanwhile (its message may be gone): nothing more is drawn.
        if (!m_state->ClaimCanvasFrame(item)) {
            break;
        }
        // A static message ends by the two-frame rule below.
        const bool done = RenderCanvasItem(*item, frame) && !still;
        itemGone = m_state->ReleaseCanvasFrame();
        if (itemGone || m_state->CanvasThreadWasSetAside()) {
            break; // a frame that returned too late is not shown
        }
        if (DrawFrame() == kEndPlaybackArgument && frame > 0) {
            break;
        }
        view->PresentFrame(frame);
        if (captureId != 0) {
            if (IOutputPluginEvents* events = Service<IOutputPluginEvents>()) {
                events->FireFrameEvent(captureId, frame, kFrameReportCaptured, 0);
            }
        }
        if (done) {
            view->PostPlayMessage(msg::UWM_CANVAS_PLAY, GetNumber(), kCanvasPlayEnded);
            ++frame;
            break;
        }
        if (still && frame >= 1) {
            ++frame;
            break;
        }
        ++frame;
        if (timing) {
            m_state->timingStats.Stop();
            m_state->timingStats.Accumulate();
        }
        pacer.WaitFor(frame);
    }
    // What the buffer's playback shares (the message's play state, the
    // current frame, the flags and the timing) belongs to the next playback
    // once this one was set aside: only its own GL state and context go.
    if (!itemGone && m_state->ClaimCanvasFrame(item)) {
        if (timing) {
            m_state->timingStats.Stop();
        }
        item->SetPlayState(PlayState::kReset, true);
        scene->PrepareTemplates(false, false);
        m_state->ReleaseCanvasFrame();
    }
    m_state->SetupRenderState(false, item);
    view->MakeCurrent(false);
    if (!m_state->EndCanvasPlayback(frame)) {
        log.Log(1, "Main", "FB%d canvas playback set aside after %d frames has ended", GetNumber(), frame);
        return 1;
    }
    if (captureId != 0) {
        FireCaptureEvent(kEventCaptureEnded, captureId);
    }
    if (log.IsEnabled()) {
        log.Log(1, "Main", "FB%d canvas playback of %d frames complete", GetNumber(), frame);
    }
    if (!IsPlaying()) {
        m_state->playingEvent.Set();
    }
    return 1;
}

bool CFrameBuffer::Data::IsSetAsideCanvasThread() const
{
    for (const auto& thread : abandonedCanvasThreads) {
        if (thread->IsThisThread()) {
            return true;
        }
    }
    return false;
}

bool CFrameBuffer::Data::ClaimCanvasFrame(CPlayItem* item)
{
    std::lock_guard lock(canvasThreadLock);
    if (IsSetAsideCanvasThread()) {
        return false;
    }
    canvasFrameClaims.push_back({std::this_thread::get_id(), item, false});
    return true;
}

bool CFrameBuffer::Data::ReleaseCanvasFrame()
{
    CPlayItem* deleted = nullptr;
    bool gone = false;
    {
        std::lock_guard lock(canvasThreadLock);
        const std::thread::id self = std::this_thread::get_id();
        const auto own = std::find_if(canvasFrameClaims.begin(), canvasFrameClaims.end(),
                                      [self](const Data::CanvasFrameClaim& claim) { return claim.thread == self; });
        if (own == canvasFrameClaims.end()) {
            return false;
        }
        CPlayItem* item = own->item;
        gone = own->deleteAfter;
        canvasFrameClaims.erase(own);
        // The last claim on a deleted message deletes it.
        const bool stillDrawn = std::any_of(canvasFrameClaims.begin(), canvasFrameClaims.end(),
                                            [item](const Data::CanvasFrameClaim& claim) { return claim.item == item; });
        if (gone && !stillDrawn) {
            deleted = item;
        }
    }
    if (deleted) {
        CLogger::Instance().Log(1, "FB", "FB%d message deleted during a frame of a playback set aside: deleted now",
                                owner.GetNumber());
        delete deleted;
    }
    return gone;
}

bool CFrameBuffer::Data::IsCanvasFrameClaimed(const CPlayItem* item)
{
    std::lock_guard lock(canvasThreadLock);
    return std::any_of(canvasFrameClaims.begin(), canvasFrameClaims.end(),
                       [item](const CanvasFrameClaim& claim) { return claim.item == item; });
}

// Deletes a message that has left its scene manager: at once, or, while
// a canvas playback (one set aside included) is inside a frame of it, by
// that playback's thread when the frame returns. Every deletion of a
// message of this buffer goes through here.
void CFrameBuffer::DeleteCanvasItem(CPlayItem* item)
{
    m_state->ForgetCaptureItem(item);
    {
        std::lock_guard lock(m_state->canvasThreadLock);
        for (Data::CanvasFrameClaim& claim : m_state->canvasFrameClaims) {
            if (claim.item == item) {
                claim.deleteAfter = true;
            }
        }
        // A frame of it is being drawn: the last thread drawing it deletes it.
        if (std::any_of(m_state->canvasFrameClaims.begin(), m_state->canvasFrameClaims.end(),
                        [item](const Data::CanvasFrameClaim& claim) { return claim.item == item; })) {
            return;
        }
    }
    delete item;
}

bool CFrameBuffer::Data::CanvasThreadWasSetAside()
{
    std::lock_guard lock(canvasThreadLock);
    return IsSetAsideCanvasThread();
}

bool CFrameBuffer::Data::EndCanvasPlayback(int32_t frame)
{
    // Under the lock that SuspendPlayThread sets a thread aside with: a
    // playback is either ended here or set aside, never both.
    std::lock_guard lock(canvasThreadLock);
    if (IsSetAsideCanvasThread()) {
        return false;
    }
    owner.SetCurrentFrame(frame);
    canvasPlayActive.store(false);
    playing.store(owner.IsRunning());
    return true;
}

int32_t CFrameBuffer::DrawFrame()
{
    CSceneGraph* scene = GetScene();
    if (!GetCanvasView() || !scene) {
        return 0;
    }
    CNode* events = scene->GetEventsNode();
    if (!events) {
        return 0;
    }
    const CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    int32_t enabled = 0;
    int32_t type = 0;
    int32_t argument = 0;
    if (!events->GetPauseInfo(root->GetCurrentFrame(), &enabled, &type, &argument)) {
        return 0;
    }
    return enabled != 0 && type == 1 && argument == kEndPlaybackArgument ? kEndPlaybackArgument : 0;
}

bool CFrameBuffer::RenderCanvasItem(CPlayItem& item, int32_t frame)
{
    if (!item.GetScene()) {
        return true;
    }
    // The playback set the current frame: the canvas frame draws it.
    RenderCanvasFrame(false, 0, nullptr, &item, false);
    return frame >= item.GetPlayLength() - 1;
}

// The canvas view as the scene's transport updates reach it (null
// without a view, or for a view with no transport).
ITransportView* CFrameBuffer::GetCanvasTransportView()
{
    return dynamic_cast<ITransportView*>(m_state->canvasView.load());
}

// The canvas view as the objects' editor drawing (outlines, motion
// paths, guides) reaches it; null without a view or for one that draws
// no editor parts.
ICanvasEditorView* CFrameBuffer::GetEditorView()
{
    return dynamic_cast<ICanvasEditorView*>(m_state->canvasView.load());
}

} // namespace orvia
