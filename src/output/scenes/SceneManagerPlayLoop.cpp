// The play loop of a scene manager's play thread: the preload, then one
// output frame after another (queued adds and global activations taken in
// between frames, the back-end asked for each frame, the play states
// applied after it) until the items have finished, a cancel is asked for or
// output cannot start; then the end of the play is reported.
//
// Events of a play, in order: 34 preload, 35 play loop, 28 output start,
// then after the last frame 37 frame loop ended, 9 when cancelled, 29 play
// ended (and 23 with -1 after a play that started with nothing on output).

#include "output/scenes/SceneManager.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/PBufferContext.h"
#include "output/OutputChannel.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/playout/FramePacer.h"
#include "output/playout/MessagePreload.h"
#include "output/playout/PairedOperations.h"
#include "output/playout/PlayRunScope.h"
#include "output/playout/PlayTimingStats.h"
#include "output/ports/OutputPreferences.h"
#include "output/ports/StreamingInputs.h"
#include "output/scenes/OutputPlayThread.h"
#include "output/scenes/PlayItem.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvia {

namespace {

constexpr int32_t kEventPlayThreadStart = 30;
constexpr int32_t kEventPreload = 34;
constexpr int32_t kEventPlayLoop = 35;
constexpr int32_t kEventOutputStarted = 28;
constexpr int32_t kEventFrameLoopEnded = 37;
constexpr int32_t kEventCancelled = 9;
constexpr int32_t kEventPlayEnded = 29;
constexpr int32_t kEventEmptyStart = 23;
constexpr int32_t kSceneEventUpdateStarted = 31;
// Frames in a row at most whose end a take queued meanwhile puts off.
constexpr int32_t kMostEndsPutOff = 8;

void FireSceneEvent(int32_t event, const CPlayItem& item)
{
    if (IPluginEvents* events = Service<IPluginEvents>()) {
        events->FireEventEx(event, Variant::FromString(QString::number(item.GetId())));
    }
}

} // namespace

void CSceneManager::RunPlay(COutputPlayThread& thread)
{
    m_playThreadId.store(std::this_thread::get_id());
    // Before the play. A buffer with a render context of its own plays in
    // it: made current here and its use begun (the starting thread gave it
    // up).
    CPBufferContext* context = nullptr;
    try {
        m_busy.store(true);
        context = m_frameBuffer->GetRenderContext(false);
        if (context) {
            context->MakeCurrent(true);
            context->LockContext();
        }
        m_frameBuffer->SetCancelRequested(false);
        m_pendingPlayState.store(kNoPendingPlayState);
        m_frameBuffer->FireFrameBufferEvent(kEventPlayThreadStart);
    } catch (...) {
        CLogger::Instance().Log(15, "FB", "Play thread PrePlay caught exception");
    }
    m_pacingThread = &thread;
    try {
        const CPlayRunScope run(*m_frameBuffer);
        PreloadAndPlay();
    } catch (...) {
        CLogger::Instance().Log(15, "FB", "Play thread Play loop caught exception");
    }
    m_pacingThread = nullptr;
    // After the play: the context is given up and its use ended.
    try {
        if (context) {
            context->MakeCurrent(false);
            context->UnlockContext();
        }
    } catch (...) {
        CLogger::Instance().Log(15, "FB", "Play thread PostPlay caught exception");
    }
    // The busy lock was taken when the play decided to end.
    if (!m_endingLock.owns_lock()) {
        m_endingLock = std::unique_lock(m_busyLock);
    }
    m_busy.store(false);
    m_endingLock.unlock();
    m_playDone.Set();
}

bool CSceneManager::TakeBusyLock()
{
    // Never waits for the busy lock while holding the frame.
    if (m_frameGuard.owns_lock()) {
        m_frameGuard.unlock();
    }
    if (!m_endingLock.owns_lock()) {
        m_endingLock = std::unique_lock(m_busyLock);
    }
    return true;
}

void CSceneManager::CommitRequestedStates(const std::vector<CPlayItem*>& items)
{
    for (CPlayItem* item : items) {
        if (item && item->GetPendingState() != item->GetPlayState()) {
            item->CommitPending();
        }
    }
}

bool CSceneManager::HasLeftOutput(const CPlayItem& item)
{
    const uint32_t state = item.GetPlayState();
    return state == PlayState::kNone || (state & (PlayState::kReset | PlayState::kFinal)) != 0;
}

void CSceneManager::DropItemsOffAir(std::vector<CPlayItem*>& items)
{
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const CPlayItem* item) { return item && HasLeftOutput(*item); }),
                items.end());
}

int32_t CSceneManager::ServiceScenes(const std::vector<CPlayItem*>& items)
{
    int32_t live = 0;
    for (CPlayItem* item : items) {
        if (CSceneGraph* scene = item ? item->GetScene() : nullptr) {
            live += scene->UpdateFrameObjects();
        }
    }
    return live;
}

void CSceneManager::EndSceneOutput(CPlayItem& item)
{
    CSceneGraph* scene = item.GetScene();
    if (!scene) {
        return;
    }
    scene->EndOutput();
    scene->ResetOutputState();
    // The effects let go of what they made in this thread's context.
    scene->ReleaseEffectResources();
    m_frameBuffer->TriggerOperation(CPairedOperations::kReleaseThreadData, reinterpret_cast<uintptr_t>(scene),
                                    CPairedOperations::kWaitWithoutLimit);
}

CPlayItem* CSceneManager::FindActiveTransitionItem()
{
    std::lock_guard lock(m_playMapLock);
    CPlayItem* examined = nullptr;
    try {
        for (const auto& entry : m_playMap) {
            examined = entry.second;
            const CSceneGraph* scene = examined->GetScene();
            if (scene && (examined->GetPlayState() & PlayState::kOnAir) != 0 && !scene->GetStatusText().isEmpty()) {
                m_active.store(examined);
                return examined;
            }
        }
    } catch (...) {
        SceneExceptionError('P', examined, true);
    }
    return nullptr;
}

// What one play keeps from frame to frame.
struct CSceneManager::PlayRun
{
    int32_t preload = 0;
    bool transitionCheck = false;
    bool progressive = false;
    CFramePacer* pacer = nullptr;
    int32_t framesPlayed = 0;
    int32_t remaining = 0; // preloaded frames still to render before output starts
    bool started = false;
    bool ended = false;
    bool cancelled = false;
    bool emptyStart = false;
    int32_t endsPutOff = 0; // frames in a row whose end a queued take put off
    uint64_t redrawMark = 0; // the redraws asked for when this frame began
    bool showsLive = false;  // this frame showed a live value (a running clock)
    std::vector<CPlayItem*> items;
};

void CSceneManager::PreloadAndPlay()
{
    CFrameBuffer& fb = *m_frameBuffer;
    const int32_t number = fb.GetNumber();
    // A stop left from the last play (the canvas view's tick past its end, a
    // failed run) was for that play; a stop asked for from here on, during
    // the preload, still ends this one before its first frame.
    fb.SetStopRequested(false);

    PlayRun run;
    run.preload = ChoosePreloadFrames(&run.transitionCheck);
    if (!PreloadOutput(run.preload))
        return;
    IStreamingInputs* inputs = BeginOutput();
    run.progressive = !fb.IsInterlaced();
    CFramePacer pacer(ExactFrameRate(fb.GetFrameRate()));
    pacer.Start();
    run.pacer = &pacer;
    run.remaining = run.preload;
    run.items.reserve(64);
    try {
        for (int64_t pass = 0; PlayFrame(run, pass); ++pass) {
        }
    } catch (...) {
        if (m_frameGuard.owns_lock()) {
            m_frameGuard.unlock();
        }
        CLogger::Instance().Log(15, "FB", "Play thread render caught exception");
        fb.SetCancelRequested(true);
        run.cancelled = true;
        TakeBusyLock();
    }
    if (inputs) {
        inputs->StopInputs(number);
    }
    EndOfPlay(run.started, run.cancelled, run.emptyStart, run.framesPlayed);
}

int32_t CSceneManager::ChoosePreloadFrames(bool* transitionCheck)
{
    CFrameBuffer& fb = *m_frameBuffer;
    // How many frames the back-end renders ahead before output starts.
    int32_t preload = 5;
    {
        std::lock_guard pendingLock(m_pendingAddLock);
        CPlayItem* first = m_pendingAdds.empty() ? nullptr : m_pendingAdds.front();
        if (!first) {
            std::lock_guard lock(m_playMapLock);
            if (!m_playMap.empty() && (m_playMap.begin()->second->GetPendingState() & PlayState::kOnAir) != 0) {
                first = m_playMap.begin()->second;
            }
        }
        if (first) {
            // The message's own preload, else the main frame's default.
            const int32_t own = first->GetScene() ? MessagePreloadFrames(*first->GetScene(), fb.GetFrameRate()) : -1;
            preload = !first->GetScene() ? fb.GetMinBufferDepth()
                                         : (own > 0 ? own : OutputPreferenceDefaults::DefaultPreloadFrames());
            if ((first->GetPendingState() & PlayState::kOnAir) != 0
                || (first->GetPlayState() & PlayState::kOwnEffectIn) != 0) {
                *transitionCheck = true;
            } else if ((first->GetPlayState() & PlayState::kOutputEffectIn) == 0) {
                preload = fb.GetDefaultPreloadFrames();
            }
        } else {
            preload = fb.GetDefaultPreloadFrames();
        }
    }
    return std::max(std::min(preload, fb.GetMaxBufferDepth()), fb.GetMinBufferDepth());
}

bool CSceneManager::PreloadOutput(int32_t preload)
{
    CFrameBuffer& fb = *m_frameBuffer;
    const int32_t number = fb.GetNumber();
    fb.SetPreloading(true);
    fb.SetPreloadedFrames(preload);
    fb.FireFrameBufferEvent(kEventPreload);
    CLogger::Instance().Log(3, "OSG", "Preloading %ld frames to FB%d", static_cast<long>(preload), number);
    const bool preloaded = fb.PrepareOutputBuffers(preload);
    fb.SetPreloaded(preloaded);
    fb.SetPreloading(false);
    if (fb.GetTimingStatistics()) {
        fb.GetTimingStats().Reset();
    }
    if (fb.GetAlternateBuffer()) {
        fb.TriggerOperation(CPairedOperations::kBeginPlay, 0, CPairedOperations::kWaitWithoutLimit);
    }
    if (!preloaded) {
        fb.SetErrorMessage(QString::asprintf("PRELOAD FAILED ON FB%d (%ld frames)!", number, static_cast<long>(preload)));
        ProcessPendingAdds();
        m_pendingPlayState.store(static_cast<int32_t>(PlayState::kNone));
        HandlePlayStates();
        TakeBusyLock();
    }
    return preloaded;
}

IStreamingInputs* CSceneManager::BeginOutput()
{
    CFrameBuffer& fb = *m_frameBuffer;
    fb.SetRunning(true);
    if (fb.IsCurrent() && Service<IOutputPreferences>() && !OutputPreferenceDefaults::StatusUpdatesDuringPlay()) {
        fb.NotifyMainWindow(msg::UWM_STATUS_TEXT, nullptr, QStringLiteral("Updates disabled during playback"));
    }
    GL(ContextTypeCurrent)->Viewport(0, 0, fb.GetWidth(), fb.GetHeight());
    fb.FireFrameBufferEvent(kEventPlayLoop);
    fb.NotifyOverlayLayer(IOverlayLayer::OutputEvent::OutputBegins);
    // An output with a place in the output table starts its streaming inputs.
    IStreamingInputs* inputs = fb.GetOutputIndex() >= 0 ? Service<IStreamingInputs>() : nullptr;
    if (inputs) {
        inputs->StartInputs(fb.GetNumber());
    }
    return inputs;
}

bool CSceneManager::PlayFrame(PlayRun& run, int64_t pass)
{
    CFrameBuffer& fb = *m_frameBuffer;
    bool startEventSent = false;
    // A back-end whose own render context lost its surface plays no
    // further frame.
    if (!fb.IsPlayContextUsable()) {
        run.cancelled = fb.IsCancelRequested();
        TakeBusyLock();
        return false;
    }
    const auto stepStart = std::chrono::steady_clock::now();
    CPlayItem* newItem = BeginFrame(run);
    // A paired buffer hears no "Begin Frame": that is sent only to a
    // pair that draws each eye's geometry, and no buffer here does.
    const int32_t result = fb.OutputChannel().RunFrame(OutputFrameStep{run.framesPlayed, run.progressive, &run.items});
    fb.ConsumeRelayoutRequest();
    run.ended = run.ended || (result & CFrameBuffer::kOutputFrameEnded) != 0;
    if (run.framesPlayed == 0) {
        FindActiveTransitionItem();
    }
    if (!run.started && !StartWhenPreloaded(run, &startEventSent)) {
        return false;
    }
    if (run.remaining <= 0 && newItem && !startEventSent) {
        FireSceneEvent(kSceneEventUpdateStarted, *newItem);
    }
    if (fb.IsCancelRequested()) {
        run.cancelled = true;
        run.ended = true;
    }
    run.showsLive = ServiceScenes(run.items) > 0 && (result & CFrameBuffer::kOutputFrameRendered) != 0;
    // A message whose drawing threw leaves at once, rather than
    // failing again every frame.
    ExpelFailedItems();
    HandlePlayStates();
    m_frameGuard.unlock();
    const int64_t step =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - stepStart).count();
    if (step > m_worstFrameStep.load()) {
        m_worstFrameStep.store(step);
    }
    CountFrame(run, result, pass);
    return !EndsAfterFrame(run);
}

void CSceneManager::CountFrame(PlayRun& run, int32_t result, int64_t pass)
{
    if ((result & CFrameBuffer::kOutputFrameRendered) != 0) {
        ++run.framesPlayed;
    } else if (m_pacingThread) {
        // A back-end that shows nothing does not pace the play: the
        // loop keeps the output's frame rate itself.
        if (!m_pacingThread->SleepUntil(run.pacer->Deadline(pass + 1))) {
            run.cancelled = true;
            run.ended = true;
        }
    }
    m_playedFrames.fetch_add(1);
}

CPlayItem* CSceneManager::BeginFrame(PlayRun& run)
{
    CFrameBuffer& fb = *m_frameBuffer;
    // What ran on this thread between frames (a text window that
    // borrowed a view's context, say) may have left another context
    // current, or none: the play draws in its own.
    fb.KeepPlayContextCurrent();
    m_frameGuard = std::unique_lock(m_frameLock);
    run.redrawMark = m_redrawRequests.load();
    fb.SetCueFrame(run.framesPlayed);
    CPlayItem* newItem = ProcessPendingAdds();
    if (newItem) {
        fb.NotifyMainWindow(msg::UWM_SCENES_ADDED, nullptr, QString());
    }
    RunGlobalActivations();
    GetPlayMapItems(run.items);
    CommitRequestedStates(run.items);
    DropItemsOffAir(run.items);
    return newItem;
}

bool CSceneManager::StartWhenPreloaded(PlayRun& run, bool* startEventSent)
{
    --run.remaining;
    if (run.remaining > 0 && !run.ended) {
        return true;
    }
    CFrameBuffer& fb = *m_frameBuffer;
    CLogger& log = CLogger::Instance();
    const int32_t number = fb.GetNumber();
    const bool confirm = !m_restart.exchange(false) && fb.GetConfirmStartOption();
    int32_t available = CFrameBuffer::kNoFrameLimit;
    if (run.items.empty()) {
        available = 1;
        run.emptyStart = true;
    } else if (run.ended && run.remaining > 0) {
        available = run.preload - run.remaining;
    }
    log.Log(3, "OSG", "Preloading complete; starting playback on FB%d", number);
    if (!fb.PassStartGate(confirm)) {
        log.Log(3, "OSG", "Playback cancelled on FB%d", number);
        run.cancelled = true;
        fb.SetCancelRequested(true);
        TakeBusyLock();
        return false;
    }
    fb.FireFrameBufferEvent(kEventOutputStarted);
    *startEventSent = true;
    if (run.transitionCheck) {
        FindActiveTransitionItem();
    }
    run.started = fb.StartOutput(available);
    log.Log(run.started ? 1 : 7, "OSG", "FB%d StartHW %s", number, run.started ? "succeeded" : "failed");
    if (!run.started) {
        TakeBusyLock();
        return false;
    }
    return true;
}

bool CSceneManager::EndsAfterFrame(PlayRun& run)
{
    if (!run.ended && GetPlayMapSize() == 0) {
        // Nothing left on output: the end is decided under the busy
        // lock, so that an add made before it is still played.
        TakeBusyLock();
        if (GetPendingAddCount() == 0 && GetPlayMapSize() == 0) {
            run.ended = true;
        } else {
            m_endingLock.unlock();
        }
    }
    if (!run.ended) {
        run.endsPutOff = 0;
        return false;
    }
    TakeBusyLock();
    // A message taken while this frame was drawn found the play
    // running and was only queued: the play goes on to take it
    // in, unless the play was cancelled or stopped, or has gone
    // on so for frames in a row (something that queues a message
    // at every end must not keep the play from ending).
    if (!run.cancelled && !m_frameBuffer->IsStopRequested() && run.endsPutOff < kMostEndsPutOff
        && GetPendingAddCount() > 0) {
        m_endingLock.unlock();
        run.ended = false;
        ++run.endsPutOff;
        return false;
    }
    // On air, a message was changed in place after this frame began
    // (RequestRedraw), or one shows a live value that moves on by itself (a
    // running clock or timer): the play goes on to draw it, unless it was
    // cancelled or stopped.
    const bool redrawAsked = m_redrawRequests.load() != run.redrawMark;
    if (m_output && !run.cancelled && !m_frameBuffer->IsStopRequested() && (redrawAsked || run.showsLive)
        && GetPlayMapSize() > 0) {
        m_endingLock.unlock();
        run.ended = false;
        return false;
    }
    return true;
}

void CSceneManager::EndOfPlay(bool started, bool cancelled, bool emptyStart, int32_t framesPlayed)
{
    CFrameBuffer& fb = *m_frameBuffer;
    const int32_t number = fb.GetNumber();
    fb.NotifyOverlayLayer(IOverlayLayer::OutputEvent::OutputEnds);
    fb.FireFrameEventAll(-1, 4);
    if (!started && fb.IsCancelRequested()) {
        fb.FireFrameBufferEvent(kEventCancelled);
    }
    if (started || cancelled) {
        const uint32_t flags = (started ? CFrameBuffer::kFinishStarted : 0u) | (cancelled ? CFrameBuffer::kFinishCancelled : 0u);
        fb.TriggerOperation(CPairedOperations::kFinishHardware, flags, CPairedOperations::kWaitWithoutLimit);
        fb.FinishOutput(framesPlayed, flags | CFrameBuffer::kFinishAfterShown);
    }
    fb.FireFrameBufferEvent(kEventFrameLoopEnded);
    {
        std::lock_guard frame(m_frameLock);
        std::vector<CPlayItem*> items;
        GetPlayMapItems(items);
        for (CPlayItem* item : items) {
            EndSceneOutput(*item);
        }
    }
    fb.TriggerOperation(CPairedOperations::kEndPlay, 0, CPairedOperations::kWaitWithoutLimit);
    fb.SetStatusText(QString());
    // Waiters hear of the end, and the canvas view too (unless it captures).
    fb.SignalAsyncStop();
    fb.SetRunning(false);
    CLogger::Instance().Log(3, "Main", "FB%d %s (%d frames played)", number, cancelled ? "cancelled" : "finished",
                            framesPlayed);
    m_lastPlayFrames.store(framesPlayed);
    // Every item that has finished leaves.
    m_pendingPlayState.store(static_cast<int32_t>(PlayState::kPlaying));
    {
        std::lock_guard frame(m_frameLock);
        HandlePlayStates();
    }
    if (emptyStart) {
        if (IPluginEvents* events = Service<IPluginEvents>()) {
            events->FireEventEx(kEventEmptyStart, Variant::FromI4(-1));
        }
    }
    if (started && fb.IsCancelRequested()) {
        fb.FireFrameBufferEvent(kEventCancelled);
    }
    fb.FireFrameBufferEvent(kEventPlayEnded);
    fb.ClearPreload();
}

} // namespace orvia
