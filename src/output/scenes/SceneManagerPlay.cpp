// The play thread of a scene manager: its start, the takes and transfers
// that move items between scene managers, the queued adds and the end.

#include "output/scenes/SceneManager.h"

#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPlayEffects.h"
#include "output/playout/PlayTimingStats.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/OutputMainWindow.h"
#include "output/scenes/OutputPlayThread.h"
#include "output/scenes/PlayItem.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptRequest.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransformEvents.h"

#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <chrono>

namespace orvia {

namespace {

// Keeps in `worst` the longest wait, in microseconds, of any that began at
// `start` and ended now.
void KeepWorstWait(std::atomic<int64_t>& worst, std::chrono::steady_clock::time_point start)
{
    const int64_t waited =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    if (waited > worst.load()) {
        worst.store(waited);
    }
}

// A message's scene readied for its start: with `rewind` its clocks, timers
// and media at frame 0 and its nodes at frame 0; then its templates
// prepared and its text windows flagged for output.
void PrepareSceneForStart(CSceneGraph& scene, bool rewind)
{
    if (rewind) {
        scene.UpdateClockTimers(0);
        scene.SetNodesFrame(0);
    }
    scene.PrepareTemplates(true, false);
    scene.SetTextWindowsFlag(1);
}

// The followers of a message that comes on an output sit where their
// references say before its first frame is drawn, as the canvas places
// them before its own play: keys stored by a program or an edit that did
// not follow again would otherwise go on air as they were stored. A
// message without followers is left as it is.
void PlaceFollowers(CSceneGraph& scene)
{
    if (scene.BuildAutoFollowList(nullptr, nullptr)) {
        scene.ApplyAutoFollow(0, nullptr, false);
    }
}

// What an output does with a message that joins it: the templates prepared
// directly, the followers placed and the deferred transforms applied.
void PrepareSceneForOutput(CSceneGraph& scene)
{
    scene.PrepareTemplatesDirect(true);
    PlaceFollowers(scene);
    scene.SetDeferredTransformFlag(false);
}

// A message moved between managers: its templates prepared for an output
// and its auto-follow list built again (its followers placed when it goes
// to an output).
void PrepareSceneForTransfer(CSceneGraph& scene, bool toOutput)
{
    if (toOutput) {
        scene.PrepareTemplates(true, false);
        PlaceFollowers(scene);
        return;
    }
    scene.BuildAutoFollowList(nullptr, nullptr);
}

// The role a rule or the operator binds the transition to that brings a
// scene on air.
constexpr int32_t kTakeEffectInRole = 3;

// A message taken from the canvas comes on by its effect-in transition (the
// one a rule or the operator bound to the role, else the one named "Effect
// In"); a message without one keeps the transition it has.
void ActivateEffectInForTake(CSceneGraph& scene)
{
    const QString effectIn = scene.GetRoleName(kTakeEffectInRole);
    if (scene.GetTransformEvents().HasEvent(effectIn)) {
        scene.ActivateTransform(effectIn, CSceneGraph::kActivateNow);
    }
}

} // namespace

ThreadPriority CSceneManager::ReadPrioritySetting()
{
    const QString text = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(QStringLiteral("Settings"),
                                                                     QStringLiteral("OSG Priority"));
    const std::optional<ThreadPriority> priority = ParseThreadPriority(text.toStdString());
    // Any text that is not one of the six words: time critical.
    if (!priority || *priority == ThreadPriority::Idle) {
        return ThreadPriority::TimeCritical;
    }
    return *priority;
}

bool CSceneManager::ReadThreadPriority(PlayEntry entry)
{
    bool otherEntry = false;
    {
        std::lock_guard lock(m_threadLock);
        otherEntry = m_playThread && m_playThreadEntry != entry;
    }
    if (otherEntry) {
        EndPlayThread();
    }
    std::lock_guard lock(m_threadLock);
    if (!m_playThread) {
        COutputPlayThread::Play play;
        if (entry == PlayEntry::Slave) {
            play = [this](COutputPlayThread&) { RunSlavePlay(); };
        } else {
            play = [this](COutputPlayThread& thread) { RunPlay(thread); };
        }
        m_playThread = std::make_unique<COutputPlayThread>(
            std::move(play),
            [this] {
                if (m_frameBuffer) {
                    m_frameBuffer->OnPlayThreadExit();
                }
            },
            ReadPrioritySetting());
        m_playThreadEntry = entry;
    }
    return m_playThread != nullptr;
}

bool CSceneManager::IsPlayThread() const
{
    return m_playThreadId.load() == std::this_thread::get_id();
}

void CSceneManager::RunSlavePlay()
{
    m_playThreadId.store(std::this_thread::get_id());
    int32_t result = 666;
    try {
        m_busy.store(true);
        result = m_frameBuffer->PlaySlave(*this) ? 0 : 666;
    } catch (const std::exception& e) {
        const char* what = e.what();
        if (what && *what) {
            CLogger::Instance().Log(15, "FB", "Slave play thread caught MFC C++ exception: %s", what);
        } else {
            CLogger::Instance().Log(15, "FB", "Slave play thread caught MFC C++ exception");
        }
    } catch (...) {
        CLogger::Instance().Log(15, "FB", "Slave play thread caught exception");
    }
    m_lastSlaveResult.store(result);
    {
        // The thread stays parked for the next start; only the play is over.
        std::lock_guard busy(m_busyLock);
        m_busy.store(false);
    }
    m_playDone.Set();
}

void CSceneManager::ReleaseStartingThreadContext() const
{
    // A play thread of the buffer that starts something (a handler of its
    // events) keeps the context its own play draws in.
    for (const CSceneManager* manager : {m_frameBuffer->GetOutputSceneManager(), m_frameBuffer->GetCanvasSceneManager()}) {
        if (manager && manager->IsPlayThread()) {
            return;
        }
    }
    CFrameBuffer::ReleaseCallingThreadContext();
}

void CSceneManager::ReportNoRenderBuffer()
{
    PromptRequest request;
    request.text = QStringLiteral("Could not acquire a nondisplay buffer.\nPlay aborted!");
    request.icon = PromptIcon::Error;
    m_frameBuffer->Prompt(request);
    m_frameBuffer->SetErrorMessage(QStringLiteral("NO NONDISPLAYING BUFFER!"));
}

bool CSceneManager::StartOutput()
{
    std::vector<const CSceneManager*> started;
    return StartOutputLinked(started);
}

void CSceneManager::StartAlternateOutput(std::vector<const CSceneManager*>& started)
{
    CFrameBuffer* alternate = m_frameBuffer->GetAlternateBuffer();
    CSceneManager* peer = alternate && alternate != m_frameBuffer ? alternate->GetOutputSceneManager() : nullptr;
    // A pair whose alternate links back (or a longer ring) is gone round
    // once: a manager this start has reached already is not started again.
    if (!peer || std::find(started.begin(), started.end(), peer) != started.end()) {
        return;
    }
    m_frameBuffer->EnsureTagEvent(QStringLiteral("TagMaster"));
    alternate->EnsureTagEvent(QStringLiteral("TagSlave"));
    alternate->ResetPairingWords();
    peer->StartOutputLinked(started);
}

bool CSceneManager::StartSlaveOutput()
{
    std::unique_lock busy(m_busyLock);
    if (m_busy.load()) {
        // The slave play runs already and goes on with the new content.
        return true;
    }
    if (!ReadThreadPriority(PlayEntry::Slave)) {
        return false;
    }
    if (!m_frameBuffer->SizePBufferContext(m_frameBuffer->GetStandardNumber())) {
        busy.unlock();
        ReportNoRenderBuffer();
        return false;
    }
    // The play thread takes the buffer's context over.
    m_frameBuffer->ReleaseRenderContextHere();
    std::lock_guard threadLock(m_threadLock);
    m_busy.store(true);
    m_playDone.Reset();
    m_playThread->Resume();
    return true;
}

bool CSceneManager::StartOutputLinked(std::vector<const CSceneManager*>& started)
{
    if (!m_frameBuffer) {
        return false;
    }
    started.push_back(this);
    StartAlternateOutput(started);
    // The slave of a linked pair plays through its back-end's slave side.
    if (m_frameBuffer->GetCloneParent()) {
        return StartSlaveOutput();
    }
    std::unique_lock busy(m_busyLock);
    if (m_busy.load()) {
        // The running play takes the new content in from its next frame.
        m_restart.store(false);
        return true;
    }
    CPlayItem* examined = nullptr;
    CSceneManager* holder = this;
    try {
        if (!m_frameBuffer->SizePBufferContext(m_frameBuffer->GetStandardNumber())) {
            busy.unlock();
            ReportNoRenderBuffer();
            return false;
        }
        // Sizing leaves the buffer's context current here: the play thread
        // makes it current on its own.
        m_frameBuffer->ReleaseRenderContextHere();
        if (!ReadThreadPriority(PlayEntry::Standard)) {
            m_restart.store(false);
            return false;
        }
        PrepareItemsOnOutput(examined, holder);
        // Whatever this thread still has current is let go before the play
        // thread draws.
        ReleaseStartingThreadContext();
        std::lock_guard threadLock(m_threadLock);
        CLogger::Instance().Log(1, "Main", "FB%d starting; thread id = %d", m_frameBuffer->GetNumber(),
                                m_playThread->GetThreadId());
        // Busy from here: a second start sees the play and leaves it alone.
        m_busy.store(true);
        m_playDone.Reset();
        m_playThread->Resume();
        return true;
    } catch (...) {
        // The scene being readied failed: it leaves its manager's play map.
        holder->SceneExceptionError('B', examined, true);
        m_restart.store(false);
        return false;
    }
}

void CSceneManager::PrepareItemsOnOutput(CPlayItem*& examined, CSceneManager*& holder)
{
    // Called under the busy lock with no play running: the scenes already on
    // the output (for an editing system: on the canvas, which it plays) are
    // readied before the thread resumes. Their manager's frame lock keeps
    // the items alive (every deletion waits for it) and its play out of a
    // frame; no manager lock is held while a scene is prepared.
    holder = CSceneGraph::IsEditingSystemMode() ? m_frameBuffer->GetCanvasSceneManager()
                                                : m_frameBuffer->GetOutputSceneManager();
    if (!holder) {
        holder = this;
    }
    std::lock_guard frame(holder->m_frameLock);
    std::vector<CPlayItem*> items;
    holder->GetPlayMapItems(items);
    if (items.empty()) {
        return;
    }
    CLogger::Instance().Log(3, "OSG", "Checking %d scenes already on output", static_cast<int>(items.size()));
    for (CPlayItem* item : items) {
        examined = item;
        if (CSceneGraph* scene = item->GetScene()) {
            scene->PrepareTemplatesDirect(true);
        }
    }
    examined = nullptr;
}

CPlayItem* CSceneManager::ProcessPendingAdds()
{
    CPlayItem* first = nullptr;
    std::vector<std::string> lines;
    std::vector<CSceneGraph*> joined;
    {
        const auto waitStart = std::chrono::steady_clock::now();
        std::lock_guard pendingLock(m_pendingAddLock);
        KeepWorstWait(m_worstPendingWait, waitStart);
        if (m_pendingAdds.empty()) {
            return nullptr;
        }
        // From the pending list into the play map in one step under both
        // locks, so that a lookup finds each item in one of them. Nothing is
        // logged while the locks are held.
        std::lock_guard lock(m_playMapLock);
        while (!m_pendingAdds.empty()) {
            CPlayItem* item = m_pendingAdds.front();
            m_pendingAdds.pop_front();
            // A message of the name of one on air replaces it by an update.
            CPlayItem* updated = m_output ? UpdateTransition(item) : nullptr;
            if (!first) {
                first = item;
                // A take sends every other non-persistent message out.
                AlertNonPersistent(updated, true);
            }
            if (!item->IsPersistent()) {
                m_nonPersistent.emplace(item->GetId(), item);
            }
            item->SetSceneManager(this);
            item->ResetOutputFrame();
            m_current.exchange(item);
            auto old = updated ? FindLocked(updated) : m_playMap.end();
            if (old != m_playMap.end()) {
                // Directly in front of the message it updates.
                m_playMap.emplace_hint(old, old->first, item);
                ForgetExpelled(item);
            } else {
                InsertLocked(item, item->GetPriority());
            }
            lines.push_back(ItemLogLine("AddToPlayMap => %s (%s) to FB%d %s %s", item, true));
            if (CSceneGraph* scene = item->GetScene()) {
                joined.push_back(scene);
            }
        }
    }
    for (const std::string& line : lines) {
        CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
    }
    // Made ready for this play's thread: what the effects made in another
    // thread's context (the canvas's, say) goes, and they make it again in
    // this one as they first draw here. The frame lock keeps the items.
    for (CSceneGraph* scene : joined) {
        scene->ReleaseEffectResources();
    }
    return first;
}

bool CSceneManager::FinishPlay(uint32_t timeoutMs)
{
    // A linked pair's play is over when the alternate buffer's output play
    // is over too: both waited for within the one time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool done = m_playDone.Wait(timeoutMs);
    CFrameBuffer* alternate = m_frameBuffer ? m_frameBuffer->GetAlternateBuffer() : nullptr;
    CSceneManager* peer = alternate && alternate != m_frameBuffer ? alternate->GetOutputSceneManager() : nullptr;
    // An alternate output that never started has no play to wait for.
    if (done && peer && peer != this && peer->HasPlayThread()) {
        uint32_t peerWait = timeoutMs;
        if (timeoutMs != kInfinite) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            peerWait = static_cast<uint32_t>(std::max<int64_t>(0, left.count()));
        }
        done = peer->m_playDone.Wait(peerWait);
    }
    if (done) {
        CLogger::Instance().Log(1, "OSG", "CSceneManager::FinishPlay succeeded");
    } else {
        CLogger::Instance().Log(1, "OSG", "CSceneManager::FinishPlay timed out after %d ms", static_cast<int>(timeoutMs));
    }
    return done;
}

bool CSceneManager::EndPlayThread(uint32_t waitMs)
{
    std::unique_ptr<COutputPlayThread> thread;
    {
        std::lock_guard lock(m_threadLock);
        thread = std::move(m_playThread);
    }
    if (!thread) {
        return true;
    }
    // The play is asked to end and given time to do so: a thread is never
    // frozen from outside (it could hold a lock or the render context).
    if (m_busy.load() && m_frameBuffer) {
        m_frameBuffer->SetCancelRequested(true);
    }
    thread->Wake();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (m_busy.load() && std::chrono::steady_clock::now() < deadline) {
        thread->Wake();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (m_busy.load()) {
        // Still busy: left to finish by itself, and kept so that nothing it
        // uses goes away; the destructor waits for it.
        CLogger::Instance().Log(15, "OSG", "FB%d %s play thread %d did not end within %u ms; left running",
                                m_frameBuffer ? m_frameBuffer->GetNumber() : -1, GetKindName(), thread->GetThreadId(),
                                waitMs);
        thread->RequestQuit();
        std::lock_guard lock(m_threadLock);
        m_abandonedThreads.push_back(std::move(thread));
        return false;
    }
    thread->Quit();
    thread.reset();
    return true;
}

size_t CSceneManager::GetAbandonedThreadCount() const
{
    std::lock_guard lock(m_threadLock);
    return m_abandonedThreads.size();
}

void CSceneManager::JoinAbandonedThreads()
{
    std::vector<std::unique_ptr<COutputPlayThread>> threads;
    {
        std::lock_guard lock(m_threadLock);
        threads.swap(m_abandonedThreads);
    }
    for (auto& thread : threads) {
        CLogger::Instance().Log(3, "OSG", "Waiting for play thread %d left running", thread->GetThreadId());
        thread->Quit();
    }
}

// ---- takes and transfers ----

bool CSceneManager::StartPlay(CSceneManager* source)
{
    if (!source || !m_frameBuffer) {
        return false;
    }
    CPlayItem* item = source->GetActiveItem();
    if (!item) {
        return false;
    }
    // A new take clears the last stream error, stops a canvas playback that
    // still runs and starts the timing statistics afresh.
    m_frameBuffer->ReportStreamError();
    if (m_frameBuffer->IsCanvasThreadBusy()) {
        m_frameBuffer->SuspendPlayThread();
    }
    if (m_frameBuffer->GetTimingStatistics()) {
        m_frameBuffer->GetTimingStats().Reset();
    }
    const bool fromCanvas = source->IsCanvasManager();
    // A message from an output starts again at its first frame only while it
    // is starting (kPlaying) and not yet shown (kGoingOut clear); one from the canvas always.
    const auto prepareStart = [&](CPlayItem& held) {
        if (CSceneGraph* scene = held.GetScene()) {
            const uint32_t state = held.GetPlayState();
            PrepareSceneForStart(*scene, fromCanvas || ((state & PlayState::kPlaying) != 0 && (state & PlayState::kGoingOut) == 0));
        }
    };
    // An item still in the source is read and changed only under the
    // source's lock: another thread may take it away at any moment.
    QString name;
    QString file;
    const auto names = [&](CPlayItem& held) {
        name = held.GetName();
        file = held.GetFileName();
    };
    if (fromCanvas) {
        // Taken out in one step: no other thread can take or delete it now.
        if (!source->TakeOut(item)) {
            CLogger::Instance().Log(7, "Main", "Scene not eligible for playback");
            return false;
        }
        names(*item);
        prepareStart(*item);
        if (m_output && item->GetScene()) {
            PrepareSceneForOutput(*item->GetScene());
            ActivateEffectInForTake(*item->GetScene());
        }
    } else if (!source->WithItemLocked(item, names)) {
        CLogger::Instance().Log(7, "Main", "Scene not eligible for playback");
        return false;
    }
    CLogger::Instance().Log(3, "Main", "Starting Play on \"%s\" (#%s)", name.toUtf8().constData(),
                            file.toUtf8().constData());
    // A new start on a running output asks first when the buffer's
    // confirm-start option says so.
    const bool confirm = m_frameBuffer->GetConfirmStartOption();
    const auto accepted = [&] { return !confirm || m_frameBuffer->GetFeature(OutputFeature::kStartsUnconfirmed) != 0 || m_frameBuffer->ConfirmPlayStart(); };
    if (!fromCanvas && m_frameBuffer->IsRunning()) {
        if (!accepted()) {
            return true;
        }
        m_restart.store(true);
    }
    if (fromCanvas) {
        if (m_frameBuffer->IsRunning()) {
            if (!accepted()) {
                source->AddScene(item, kAddBackToCanvas, false);
                return false;
            }
            if (confirm) {
                m_frameBuffer->SetConfirmStartOption(false);
            }
        }
        // The play thread draws in its own context: this thread lets go of
        // the one it has current.
        ReleaseStartingThreadContext();
        // The start state (PlayState::kOutputStart on the output) is written by the add: once
        // queued the item belongs to the play and is not touched here again.
        // A play that chose an effect in brings the message on air by it.
        const bool byEffectIn = TakeRequestByEffectIn(*m_frameBuffer) && m_frameBuffer->GetCutEffectIn() != nullptr;
        const uint32_t entry = byEffectIn ? kAddWithEffectInThenOnAir : 0u;
        // The outgoing effect chosen for this take goes with its message.
        if (m_output) {
            if (std::shared_ptr<IOutputCutEffect> out = TakeCurrentEffectOut(*m_frameBuffer)) {
                item->AdoptEffectOut(std::move(out));
            }
        }
        if (AddScene(item, m_output ? kAddSticky | kAddRearm | entry : kAddBackToCanvas, false) < 0) {
            delete item;
            return false;
        }
    } else if (!source->WithItemLocked(item,
                                       [&](CPlayItem& held) {
                                           prepareStart(held);
                                           held.SetPlayState(m_output ? PlayState::kOutputStart : PlayState::kCanvasStart, false);
                                       })) {
        CLogger::Instance().Log(7, "Main", "Scene not eligible for playback");
        return false;
    }
    SetActiveItem(item);
    m_frameBuffer->SetOutputSelected(m_output);
    if (!StartOutput()) {
        // Nothing plays it: the message goes back rather than waiting
        // unseen in the queue for a later play.
        if (fromCanvas && m_output) {
            DetachItem(item);
        }
        return false;
    }
    return true;
}

bool CSceneManager::RestartPlay()
{
    if (!m_frameBuffer) {
        return false;
    }
    m_frameBuffer->ReportStreamError();
    // For an editing system the message starts again where the buffer
    // stands, else at its first frame.
    const int32_t frame = CSceneGraph::IsEditingSystemMode() ? m_frameBuffer->GetCurrentFrame() : 0;
    CPlayItem* item = nullptr;
    {
        std::lock_guard lock(m_playMapLock);
        item = m_active.load();
        if (!item || FindLocked(item) == m_playMap.end()) {
            CLogger::Instance().Log(7, "Main", "Scene not eligible for playback");
            return false;
        }
        if (CSceneGraph* scene = item->GetScene()) {
            scene->SetNodesFrame(frame);
        }
        // The start state, not committed yet.
        item->SetPlayState(PlayState::kRestart, false);
        if (CSceneGraph* scene = item->GetScene()) {
            scene->BuildAutoFollowList(nullptr, nullptr);
        }
    }
    SetActiveItem(item);
    m_restart.store(true);
    return StartOutput();
}

bool CSceneManager::TransferScenes(CSceneManager* source, bool currentOnly)
{
    if (!source || !m_frameBuffer || (currentOnly && !source->GetActiveItem())) {
        return false;
    }
    // A transfer clears the last stream error and stops a canvas playback
    // that still runs, as a take does.
    m_frameBuffer->ReportStreamError();
    if (m_frameBuffer->IsCanvasThreadBusy()) {
        m_frameBuffer->SuspendPlayThread();
    }
    m_frameBuffer->SetOutputSelected(m_output);
    if (!currentOnly) {
        if (m_output) {
            TakeOverAllItems(*source);
            m_restart.store(true);
            if (!StartOutput()) {
                if (CPlayItem* active = GetActiveItem()) {
                    DetachItem(active);
                }
            }
            return true;
        }
        if (source->IsPlaying()) {
            source->SetPendingPlayState(0);
        } else {
            // Adds queued for a play that did not run go as well: the play
            // that ends the output would otherwise take them on air.
            source->DropPendingAdds();
            source->DeleteItems(false, nullptr);
        }
        RunSourceToItsEnd(*source);
        return true;
    }
    CPlayItem* item = source->GetActiveItem();
    if (!item) {
        return false;
    }
    if (!m_output && source->IsPlaying()) {
        // The running play takes it off.
        if (!source->WithItemLocked(item, [](CPlayItem& held) { held.SetPlayState(PlayState::kReset, false); })) {
            CLogger::Instance().Log(7, "Main", "Scene not eligible for playback");
            return false;
        }
        return true;
    }
    if (!source->TakeOut(item)) {
        CLogger::Instance().Log(7, "Main", "Scene not eligible for playback");
        return false;
    }
    if (CSceneGraph* scene = item->GetScene()) {
        PrepareSceneForTransfer(*scene, m_output);
    }
    if (!m_output) {
        item->SetRemovedWhileActive(true);
        m_frameBuffer->NotifyMainWindow(msg::UWM_ITEM_BACK_TO_CANVAS, item, QString());
        AddScene(item, kAddBackToCanvas, true);
        SetActiveItem(item);
        RunSourceToItsEnd(*source);
        m_frameBuffer->NotifySceneListChanged(item);
        return true;
    }
    // The scene's own effects run for this cut instead of the buffer's.
    m_frameBuffer->TakeSceneCutEffects(*item);
    const uint32_t flags = SwapToOutputFlags();
    if ((flags & kAddWithOwnEffectIn) != 0) {
        item->AdoptEffectIn(m_frameBuffer->HandOverCutEffectIn());
    }
    AddScene(item, flags, false);
    SetActiveItem(item);
    m_restart.store(true);
    StartOutput();
    m_frameBuffer->NotifySceneListChanged(item);
    return true;
}

void CSceneManager::RunSourceToItsEnd(CSceneManager& source)
{
    // The output plays what it has left (a running play takes its messages
    // off) and is waited for; a play that does not start is not waited for.
    source.SetRestart(true);
    if (source.StartOutput()) {
        source.FinishPlay(kTransferWaitMs);
    }
}

uint32_t CSceneManager::SwapToOutputFlags() const
{
    // While a transition renders, the message that comes on air takes the
    // buffer's cut effect in over as its own (TransferScenes hands it
    // over): its state asks the render loop for it.
    const bool effectIn = m_frameBuffer->GetCutEffectIn() != nullptr;
    if (m_frameBuffer->IsEffectRendering()) {
        return effectIn ? kAddSticky | kAddRearm | kAddWithOwnEffectIn : kAddSticky | kAddRearm;
    }
    const IOutputMainWindow* window = Service<IOutputMainWindow>();
    if (window && window->IsReadNextInProgress()) {
        return effectIn ? kAddWithEffectInThenOnAir : 0u;
    }
    return effectIn ? kAddWithEffectIn : kAddPlaying;
}

void CSceneManager::TakeOverAllItems(CSceneManager& source)
{
    CPlayItem* sourceActive = source.GetActiveItem();
    std::vector<CPlayItem*> items;
    source.TakeAllItems(items);
    CPlayItem* active = nullptr;
    for (CPlayItem* item : items) {
        // Each is ours now: readied for the output and queued as starting.
        if (CSceneGraph* scene = item->GetScene()) {
            PrepareSceneForTransfer(*scene, m_output);
        }
        if (AddScene(item, m_output ? kAddPlaying : kAddBackToCanvas, false) < 0) {
            // Refused here: back where it came from rather than lost.
            if (source.AddScene(item, kAddBackToCanvas, false) < 0) {
                delete item;
            }
            continue;
        }
        if (!active || item == sourceActive) {
            active = item;
        }
    }
    if (active) {
        SetActiveItem(active);
    }
}

void CSceneManager::ClearDocumentHistory()
{
    // Outside the play-map lock: the undo steps may hand items back to this
    // manager while they go.
    // A manager being destroyed leaves the document alone: it may be gone.
    if (m_tearingDown.load()) {
        return;
    }
    IOutputDocument* document = m_frameBuffer ? m_frameBuffer->GetOutputDocument() : nullptr;
    if (!document) {
        return;
    }
    try {
        document->ClearUndoList();
    } catch (...) {
        CLogger::Instance().Log(7, "OSG", "ClearScene: the undo list could not be cleared");
    }
}

void CSceneManager::ResetViewAngles()
{
    if (m_tearingDown.load() || !m_frameBuffer) {
        return;
    }
    for (int32_t index = 0; index < 4; ++index) {
        CViewAngle& angle = m_frameBuffer->GetViewAngle(index);
        angle.Renew(0, 0, 1, 1);
    }
}

} // namespace orvia
