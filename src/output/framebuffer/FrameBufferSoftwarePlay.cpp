// The output play of the canvas message on a frame buffer's own play
// thread: the start (Play), the job of the thread (the back-end's own play,
// or the software play loop PlayAnimation), the reports of its end, and the
// stop of an output.
//
// Reports: after every software play kPlayDone (UWM_FRAMEBUFFER_VIEW_UPDATE) goes out; when
// the play ended on a cancel that was not a Stop, kPlayCancelled
// (UWM_PLAY_ENDED, "FB number,-1") goes out once.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/framebuffer/OutputKinds.h"
#include "output/ports/OutputTransport.h"

#include "output/Event24Notice.h"
#include "output/OutputChannel.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/PBufferContext.h"
#include "output/playout/PauseCheck.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/PlaylistLinePlay.h"
#include "output/playout/PlayRunScope.h"
#include "output/scenes/OutputPlayThread.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace orvia {

namespace {

constexpr int32_t kEventStartConfirmed = 28;
constexpr int32_t kEventStarted = 8;
constexpr int32_t kEventCancelled = 9;
constexpr int32_t kEventEnded = 13;
constexpr int32_t kEventStopped = 41;
// How long a stop waits for the output's play to end.
constexpr uint32_t kStopWaitMs = 5000;
// An asynchronous playlist take looks at its run's stop this often.
constexpr uint32_t kPlaylistTakePollMs = 16;
// GL_STENCIL_TEST.
constexpr uint32_t kSoftwarePlayStencilTest = 0x0B90;
// An older standard-definition board holds at most this many seconds.
constexpr double kLimitedAnimationSeconds = 6.0;

// A hardware output kind (every rendered kind but the virtual output) plays
// on its board only. The outputs that have none (windows, the virtual
// output, simulated and test outputs: board -1) play without one.
bool LacksItsBoard(const CFrameBuffer& fb)
{
    return fb.IsRenderedOutput() && static_cast<uint32_t>(fb.GetOutputKind()) != OutputKind::kVirtual
           && fb.GetBoardNum() < 0;
}

// Sets a flag for the life of a scope.
class BusyFlag
{
public:
    explicit BusyFlag(std::atomic<bool>& flag) : m_flag(flag) { m_flag.store(true); }
    ~BusyFlag() { m_flag.store(false); }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    std::atomic<bool>& m_flag;
};

} // namespace

// Starts an output play on the buffer's own play thread; false while a
// play is active or when no thread could be had.
bool CFrameBuffer::Play(bool useConfirmSetting, int32_t playArgument)
{
    if (IsPlaying() || IsRunning()) {
        return false;
    }
    if (!m_state->CheckAnimationLength()) {
        return false;
    }
    // A document plays its canvas message only while it has a canvas view
    // (a buffer outside a document plays on its own).
    if (IOutputDocument* document = GetOutputDocument(); document && !document->HasCanvasView()) {
        return false;
    }
    m_state->SetPlayStartFrame();
    ShowStatus(QString());
    SetCancelRequested(false);
    // The last play's stop (the canvas view's tick past its end) ended that
    // play; left standing, the next start would end at once.
    SetStopRequested(false);
    CSceneGraph* scene = GetScene();
    if (scene) {
        // The text windows draw for the output.
        scene->PrepareTemplates(true, false);
    }
    if (!IsPreloaded()) {
        // The back-end renders ahead what it can hold.
        SetPreloadedFrames(0);
        Preload(false);
    }
    // The play's off-screen context is made for the output's standard here;
    // the play thread makes it current, so this thread lets it go.
    if (SizePBufferContext(GetStandardNumber())) {
        CPBufferContext* context = GetRenderContext(false);
        if (context && context->IsCurrent()) {
            context->MakeCurrent(false);
        }
    }
    if (scene) {
        scene->PrepareTemplatesDirect(true);
    }
    UpdateTransportState();
    m_state->playing.store(true);
    m_state->playingEvent.Reset();
    SetConfirmStartOption(useConfirmSetting && GetConfirmStartOption());
    EnableScene(kEnableForOutput, 1, nullptr);
    m_state->playArgument.store(playArgument);
    SetStopped(false);
    m_state->hardwarePlayStarted.store(true);
    std::lock_guard lock(m_state->outputThreadLock);
    if (!m_state->outputPlayThread) {
        m_state->outputPlayThread = std::make_unique<COutputPlayThread>(
            [this](COutputPlayThread&) {
                BusyFlag busy(m_state->outputThreadBusy);
                CPlayRunScope run(*this);
                const bool hardware = (GetPlayCaps() & PlayCap::kPlaysByItself) != 0;
                bool failed = false;
                try {
                    if (hardware) {
                        PlayHardware(m_state->playArgument.load());
                    } else {
                        PlayAnimation();
                    }
                } catch (...) {
                    failed = true;
                    CLogger::Instance().Log(15, "FB", "FB%d play caught exception", GetNumber());
                }
                if (hardware && !failed && m_state->hardwarePlayStarted.load()) {
                    // The back-end reports its own end; its run lasts until
                    // the end-of-play reset.
                    if (!m_state->hardwareRunOpen.exchange(true)) {
                        run.Release();
                    }
                    return;
                }
                m_state->playing.store(false);
                m_state->playingEvent.Set();
                if (failed) {
                    PromptRequest request;
                    request.text = QStringLiteral("Error on Play");
                    request.icon = PromptIcon::Error;
                    Prompt(request);
                }
                if (IsCancelRequested() && !WasStopped()) {
                    if (!IsMainReportOff()) {
                        NotifyMainWindow(msg::UWM_PLAY_ENDED, nullptr, QStringLiteral("%1,-1").arg(GetNumber()));
                    }
                    SetCancelRequested(false);
                }
                NotifyMainWindow(msg::UWM_FRAMEBUFFER_VIEW_UPDATE, nullptr, QString());
            },
            nullptr, ThreadPriority::TimeCritical);
    }
    // The thread is busy from the hand-over: a stop that comes before the
    // thread has begun the play still waits for it, and nothing takes the
    // buffer for idle while a play it was handed is yet to run.
    m_state->outputThreadBusy.store(true);
    m_state->outputPlayThread->Resume();
    return true;
}

void CFrameBuffer::Data::SetPlayStartFrame()
{
    // A play from the cue (or a back-end that plays on from where it stands)
    // starts at the current frame while it lies before the message's end.
    CFrameBuffer* root = owner.GetCloneParent() ? owner.GetCloneParent() : &owner;
    const int32_t current = root->GetCurrentFrame();
    const bool fromCurrent = owner.GetStartFromCue() || (!restart.load() && (owner.GetPlayCaps() & PlayCap::kPlaysByItself) != 0);
    CSceneGraph* scene = owner.GetScene();
    const int32_t end = scene ? scene->GetMaxEndFrame() : owner.GetEndFrame();
    root->SetCueFrame(current < end && fromCurrent ? current : 0);
}

bool CFrameBuffer::Data::CheckAnimationLength()
{
    if ((owner.GetPlayCaps() & PlayCap::kLengthLimited) == 0 || !owner.IsAnimationLengthLimited()) {
        return true;
    }
    CSceneGraph* scene = owner.GetScene();
    if (!scene) {
        return true;
    }
    const double rate = std::max(owner.GetFrameRate(), 1.0);
    const double seconds = static_cast<double>(scene->GetMaxEndFrame() + 1) / rate;
    if (seconds <= kLimitedAnimationSeconds) {
        return true;
    }
    PromptRequest request;
    request.text = QStringLiteral("Animation Length exceeds limits for this FrameBuffer.");
    request.icon = PromptIcon::Error;
    owner.Prompt(request);
    return false;
}

bool CFrameBuffer::PlayHardware(int32_t argument)
{
    (void)argument;
    // Nothing plays by itself here: the play ends at once and is reported
    // as every software play is.
    m_state->hardwarePlayStarted.store(false);
    return false;
}

// The software play loop: frame after frame of the canvas message until
// the back-end or a cancel ends it; false when nothing could be played.
bool CFrameBuffer::PlayAnimation()
{
    if (GetOutputSceneManager() || !IsPreloaded()) {
        PrepareOutputBuffers(0);
    }
    // Repainted once the play is over.
    IOutputCanvasView* view = GetCanvasView();
    CSceneGraph* scene = GetScene();
    if (!scene || !IsPlayContextUsable()) {
        return false;
    }
    // The scene may have changed since it was last asked.
    scene->IsStatic(true);
    if (!BeginPlayContext()) {
        // Nothing ran: the buffer is not left marked as running.
        return false;
    }
    SetRunning(true);
    if (LacksItsBoard(*this)) {
        CLogger::Instance().Log(7, "FB", "FB%d: an output of kind %d without its board cannot play", GetNumber(),
                                GetOutputKind());
        if (CPBufferContext* context = GetRenderContext(false); context && context->IsCurrent()) {
            context->MakeCurrent(false);
        }
        // Left running, the buffer would refuse every later play.
        SetRunning(false);
        return false;
    }
    SetTransportPosition((GetCloneParent() ? GetCloneParent() : this)->GetCueFrame());
    if (!IsPreloaded()) {
        // Transforms activated since the message was set up take effect.
        scene->SetDeferredTransformFlag(false);
    }
    EnableScene(kEnableSoftwarePlay, 1, nullptr);
    BuildTimedEventMap();
    SetTransportMode(0);
    // The clips show the frame the play starts from.
    ApplyFrameToScene(scene);
    const bool is720p = GetStandardNumber() == 3;
    int32_t frame = IsPreloaded() ? GetPreloadedFrames() : 0;
    const int32_t first = frame;
    if (first == 0) {
        std::this_thread::yield();
    }
    // The clocks, timers and media stand at the frame before the first one
    // drawn (the preload drew those before it).
    scene->UpdateClockTimers(std::max(first - 1, 0));
    GL(ContextTypeCurrent)->Viewport(0, 0, GetWidth(), GetHeight());
    bool gatePassed = false;
    bool stop = false;
    bool refused = false;
    while (!stop) {
        if (!gatePassed) {
            m_state->outputStartGate.store(true);
            FireFrameBufferEvent(IPluginEvents::kPlayStartGate);
            const bool ask = (GetPlayCaps() & PlayCap::kStartsWithoutConfirmation) != 0 || PassStartGate(GetConfirmStartOption());
            if (!ask) {
                m_state->outputStartGate.store(false);
                refused = true;
                break;
            }
            const bool started = StartOutput(kNoFrameLimit);
            FireFrameBufferEvent(kEventStartConfirmed);
            gatePassed = true;
            if (started) {
                FireFrameBufferEvent(kEventStarted);
            } else {
                m_state->outputStartGate.store(false);
                stop = true;
            }
        }
        KeepPlayContextCurrent();
        SetCueFrame(frame);
        if (OutputChannel().RunFrame(OutputFrameStep{frame, is720p, nullptr}) != 0) {
            stop = true;
        }
        if (IsCancelRequested()) {
            stop = true;
        }
        ++frame;
    }
    ClearPreload();
    EndPlayContext();
    scene->UpdateClockTimers(-1);
    if (gatePassed) {
        FinishOutput(frame, kFinishAfterShown | kFinishCancelled);
    }
    SetCurrentFrame(refused ? first : frame);
    FireFrameBufferEvent(IsCancelRequested() ? kEventCancelled : kEventEnded);
    m_state->outputStartGate.store(false);
    ShowStatus(QString());
    EndTransportPlay();
    SignalAsyncStop();
    SetTransportMode(0);
    if (IsCurrent()) {
        SetTransportFrame(0, true);
    }
    SetGlobalCurrentFrame(0);
    GL(ContextTypeCurrent)->Disable(kSoftwarePlayStencilTest, nullptr);
    // The text windows leave the output's drawing.
    scene->PrepareTemplates(false, false);
    scene->SetTextWindowsFlag(0);
    if (IsCurrent()) {
        // The application's time display shows no play any more.
        if (IOutputDocument* document = GetOutputDocument()) {
            document->SetAnimationLength(0);
        }
    }
    SetRunning(false);
    // The next play's frame changes leave the transport alone until asked.
    m_state->transport->SetFollowing(false);
    if (view) {
        view->Invalidate();
    }
    m_state->playing.store(false);
    ClearPreload();
    return true;
}

// The end of an output play for whoever waits (the canvas view told too).
void CFrameBuffer::SignalAsyncStop()
{
    m_state->asyncStopEvent.Set();
    IOutputCanvasView* view = GetCanvasView();
    if (view && view->GetCaptureId() == 0) {
        view->PostPlayMessage(msg::UWM_CANVAS_PLAY, GetNumber(), kCanvasPlayEnded);
    }
}

// A back-end's play has ended: a cancelled run reports event 9; the
// playing event is set (not for the current buffer when its play caps
// have bit 0: that play reports through its own end); the next play
// starts from the cue only when asked again.
void CFrameBuffer::NotifyPlayFinished()
{
    if (IsRunning() && IsCancelRequested()) {
        FireFrameBufferEvent(kEventCancelled);
    }
    if (!IsCurrent() || (GetPlayCaps() & PlayCap::kPlaysByItself) == 0) {
        m_state->playingEvent.Set();
    }
    SetStartFromCue(false);
}

void CFrameBuffer::SetPlayEvents(bool set)
{
    if (set) {
        m_state->playingEvent.Set();
    } else {
        m_state->playingEvent.Reset();
    }
}

// Moves to `frame`: automation clients hear of it (frame event 1) and
// the canvas message's current frame becomes it.
void CFrameBuffer::GoToFrame(int32_t frame)
{
    FireFrameEventChain(frame, 1, 0);
    SetCurrentFrame(frame);
}

// Stops the output (the ignore setting "IgnoreEvent24" leaves it alone),
// marks it stopped and fires event 41.
bool CFrameBuffer::Stop(bool erase)
{
    // Marked first: the play that this stop ends must not report a cancel.
    SetStopped(true);
    StopBuffer(erase);
    FireFrameBufferEvent(kEventStopped);
    return true;
}

void CFrameBuffer::StopBuffer(bool erase)
{
    const int32_t ignore =
        orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("IgnoreEvent24"), 0);
    if (ignore > 0) {
        Event24Failed(QString::asprintf("Ignoring CFrameBuffer(%d)::StopBuffer", GetNumber()));
        return;
    }
    StopOutputScenes(kStopAllScenes | kStopEvenIfCanvasSelected);
    CSceneManager* output = GetOutputSceneManager();
    CSceneManager* canvas = GetCanvasSceneManager();
    // A message just taken and still queued for the play counts as on the
    // output: a stop right after a take takes it off too.
    if (output && (output->GetPlayMapSize() > 0 || output->GetPendingAddCount() > 0)) {
        CLogger::Instance().Log(1, "Erase", "Calling the Cancel for FB%d", GetNumber());
        if (!IsCancelRequested()) {
            SetCancelRequested(true);
        }
        output->FinishPlay(kStopWaitMs);
        if (erase) {
            Erase();
        }
        if (canvas) {
            // The output ends: its messages go (a play still running takes
            // them off itself), and the output plays once more with nothing
            // on it, so that what it shows is empty too.
            canvas->TransferScenes(output, false);
            // The canvas shows its current message as selected again.
            canvas->SelectItem(canvas->GetCurrentItem(), true);
        } else {
            output->EndOutput();
        }
    } else if (erase) {
        Erase();
    }
    if (IsPlaying()) {
        SetCancelRequested(true);
        m_state->ResetAfterPlay(true);
        m_state->playingEvent.Set();
    }
}

// Stops the messages on air: with kStopAllScenes every one is
// cancelled; without it, the active one alone when others share the
// output (all of them when it is the only one). Nothing happens, false,
// when the last selection went to the canvas and
// kStopEvenIfCanvasSelected is clear, or without an active message.
bool CFrameBuffer::StopOutputScenes(uint32_t flags)
{
    CSceneManager* output = GetOutputSceneManager();
    if (!output || ((flags & kStopEvenIfCanvasSelected) == 0 && !GetOutputSelected())) {
        return false;
    }
    if ((flags & kStopAllScenes) == 0) {
        CPlayItem* item = output->GetActiveItem();
        if (!item) {
            return false;
        }
        if (output->GetPlayMapSize() != 1) {
            // Only the active message ends; the others stay on air.
            return output->WithItemLocked(item, [](CPlayItem& held) { held.SetPlayState(PlayState::kSceneEnded, false); });
        }
    }
    output->CancelAll();
    return true;
}

// The active message on air is cancelled at once (play state 8,
// committed); false without one.
bool CFrameBuffer::CancelActiveOutputItem()
{
    CSceneManager* output = GetOutputSceneManager();
    CPlayItem* item = output ? output->GetActiveItem() : nullptr;
    return item && output->WithItemLocked(item, [](CPlayItem& held) { held.SetPlayState(PlayState::kSceneEnded, true); });
}

// Stop(true), then, when the output was running, waits up to 3 s (100 ms
// steps) for it to end, then every message leaves the output.
void CFrameBuffer::StopAndEndOutput()
{
    const bool wasRunning = IsRunning();
    Stop(true);
    for (int32_t step = 0; wasRunning && IsRunning() && step < 30; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (CSceneManager* output = GetOutputSceneManager()) {
        output->EndOutput();
    }
}

bool CFrameBuffer::Data::ResetAfterPlay(bool clearPlaying)
{
    owner.ShowStatus(QString());
    if (clearPlaying) {
        playing.store(false);
    }
    owner.AbortPlay(1);
    owner.SuspendPlayThread();
    CSceneGraph* scene = owner.GetScene();
    if (clearPlaying && scene) {
        scene->PrepareTemplates(false, false);
    }
    owner.GetPauseCheck().ClearRelease();
    asyncStopEvent.Reset();
    if (hardwareRunOpen.exchange(false)) {
        owner.EndPlayRun();
    }
    return owner.OnResetAfterPlay();
}

void CFrameBuffer::AbortPlay(int32_t argument)
{
    (void)argument;
    int32_t threadId = 0;
    {
        std::lock_guard lock(m_state->outputThreadLock);
        threadId = m_state->outputPlayThread ? m_state->outputPlayThread->GetThreadId() : 0;
    }
    if (threadId != 0) {
        // The play's own prompts are answered with their cancelling key.
        orvia::ServiceOrDefault<PromptService>().CloseThreadPrompts(threadId);
    }
}

bool CFrameBuffer::SetupEffect(IOutputCutEffect* effect, bool out)
{
    (void)out;
    return effect != nullptr;
}

// Takes a playlist line through the main frame: its cut effects are set
// up on this buffer, then the main frame is asked to take the line with its
// take time and line word; an asynchronous take waits for the main frame's
// done signal, or until the run that asked is stopped. True when the main
// frame accepted it.
bool CFrameBuffer::PlayPlaylistLine(bool synchronous, PlaylistLineRequest* line)
{
    if (!line) {
        return false;
    }
    if (line->effectIn && !line->effectInDone) {
        SetupEffect(line->effectIn, false);
    }
    if (line->effectOut && !line->effectOutDone) {
        SetupEffect(line->effectOut, true);
    }
    IPlaylistLinePlayer* player = Service<IPlaylistLinePlayer>();
    if (!player) {
        return false;
    }
    // "PlayMsgDone%ld": an event of this take, no other process sees it;
    // shared with the main frame, which may set it after a stopped wait.
    PlaylistPlayRecord record;
    record.bufferNumber = line->currentBuffer ? 0 : GetNumber();
    if (!synchronous) {
        record.done = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
    }
    record.line = line;
    const bool accepted = player->PlayLine(record);
    if (!accepted || synchronous) {
        return accepted;
    }
    const auto stopped = [line] { return line->stop && line->stop->IsSet(); };
    QCoreApplication* application = QCoreApplication::instance();
    const bool userInterface = application && QThread::currentThread() == application->thread();
    while (!stopped()) {
        // The user-interface thread keeps its messages flowing.
        if (userInterface ? WaitPumping(*record.done, kPlaylistTakePollMs, 10) : record.done->Wait(kPlaylistTakePollMs)) {
            break;
        }
    }
    return true;
}

} // namespace orvia
