// How messages leave an output: the per-frame application of play states
// (the removal rules), the update transition that replaces a message of the
// same name, the removal of non-persistent messages by a take, the end of
// output and the expulsion of a failed scene.

#include "output/scenes/SceneManager.h"

#include "output/OutputChannel.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/PlayItem.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptRequest.h"
#include "scene/ports/PluginEvents.h"
#include "scene/graph/SceneGraph.h"

#include <algorithm>
#include <deque>
#include <iterator>

namespace orvia {

namespace {

using PlayState::kOnAir;
using PlayState::kSceneEnded;
using PlayState::kUpdateIn;
using PlayState::kUpdateOut;
// Leave the output and go back to the canvas.
constexpr uint32_t kLeave = PlayState::kReset;
// The views' hint: a returned message's scene has another active transform.
constexpr uint32_t kHintActiveTransformChanged = 22;

// An item's update-out transition has played: the active transform of
// another name than the update's "Update Out" role, or that role's out
// transform, has reached its end.
bool UpdateOutDone(CPlayItem& item, CSceneGraph* scene)
{
    const QString name = scene ? scene->GetActiveTransformName() : QString();
    const QString trans = scene ? scene->GetRoleTransformName(2, QStringLiteral("Update Out")) : QString();
    bool done = true;
    if (scene) {
        done = name.compare(trans, Qt::CaseInsensitive) != 0 ? scene->IsTransformAtEnd(name, nullptr, 2)
                                                             : scene->IsOutTransformAtEnd(true);
    }
    if (done) {
        CLogger::Instance().Log(1, "Plugin", "Update Out Transition (%s) done for %s", name.toUtf8().constData(),
                                item.GetTitle().toUtf8().constData());
    }
    return done;
}

// The removal rules of one item of the play map, with the play's pending
// state `pending` applied first: whether the item leaves the output now
// (its state set to `leaveState` where a rule says so). `buffer` runs the
// output's cut effect out.
bool LeavesOutput(CPlayItem& item, int32_t pending, uint32_t leaveState, CFrameBuffer& buffer)
{
    // A cancelled item (scene ended) leaves whatever the play asks of it afterwards.
    const bool sceneEnded = ((item.GetPlayState() | item.GetPendingState()) & kSceneEnded) != 0;
    if (pending != CSceneManager::kNoPendingPlayState) {
        item.SetPlayState(static_cast<uint32_t>(pending), true);
    }
    const uint32_t state = item.GetPlayState();
    CSceneGraph* scene = item.GetScene();
    if ((state & kLeave) != 0 || pending == static_cast<int32_t>(kLeave)) {
        // Rule A: it asked to leave.
        return true;
    }
    if (pending == static_cast<int32_t>(PlayState::kNone) || PlayState::IsIdle(state) || sceneEnded) {
        // Rule B: dropped by the play, idle, or its scene was ended by a cancel.
        if ((state & PlayState::kFinal) == 0) {
            item.SetPlayState(leaveState, true);
        }
        return true;
    }
    bool off = false;
    bool cutEffectOut = false;
    if ((state & PlayState::kEffectOutTransform) != 0) {
        // Rule C: its "Effect Out" transition has played.
        off = scene && scene->IsOutTransformAtEnd(false);
    } else if ((state & PlayState::kGoingOut) != 0) {
        // Rule D: the output's cut effect out has played (the one the render
        // loop runs for this state, not the item's own).
        IOutputCutEffect* effect = buffer.GetEffectOutFor(nullptr);
        cutEffectOut = true;
        off = !effect || item.GetEffectFrame() >= effect->GetLength();
    } else if ((state & kUpdateOut) != 0) {
        // Rule E: its update-out transition has played.
        off = UpdateOutDone(item, scene);
    }
    if (off) {
        item.SetPlayState(leaveState, true);
        if (cutEffectOut) {
            item.SetEffectFrame(-1);
        }
    }
    return off;
}

} // namespace

void CSceneManager::HandlePlayStates()
{
    if (!m_output || !m_frameBuffer) {
        return;
    }
    // The storage kept from the last call (empty if a call on another
    // thread, or one this call leads to, holds it now).
    std::vector<TakenOff> takenOff;
    const int32_t pending = m_pendingPlayState.exchange(kNoPendingPlayState);
    const bool sendCanvas = OutputPreferenceDefaults::SendLeavingToCanvas();
    const uint32_t leaveState = sendCanvas ? kLeave : PlayState::kNone;
    {
        std::lock_guard lock(m_playMapLock);
        takenOff.swap(m_takenOff);
        for (const auto& entry : m_playMap) {
            CPlayItem* item = entry.second;
            const bool off = LeavesOutput(*item, pending, leaveState, *m_frameBuffer);
            if (off) {
                // Every item that leaves is forgotten by the non-persistent
                // registry (an item replaced by an update too): a registry
                // entry of an item that is gone would be sent out again.
                m_nonPersistent.erase(item->GetId());
                const bool wasActive = m_active.load() == item;
                ReleaseCurrentItem(item);
                takenOff.push_back(TakenOff{item, wasActive, {}});
            }
        }
        if (takenOff.empty()) {
            // Nothing leaves (the play's every frame): the storage goes back.
            takenOff.swap(m_takenOff);
            return;
        }
        // Out of the play map in the same hold of the lock: no other thread
        // can take these items meanwhile, and each is handed on once.
        for (TakenOff& off : takenOff) {
            auto entry = FindLocked(off.item);
            const bool found = entry != m_playMap.end();
            if (found) {
                m_playMap.erase(entry);
            }
            if (off.wasActive) {
                m_active.store(m_playMap.empty() ? nullptr : m_playMap.begin()->second);
            }
            off.line = ItemLogLine("HandlePlayStates => Remove %s (%s) from FB%d %s %s", off.item, found);
        }
    }
    for (const TakenOff& off : takenOff) {
        CLogger::Instance().Log(3, "OSG", "%s", off.line.c_str());
        // A scene that leaves a play or a running output ends its output on
        // the paired buffer too (operation 12, "Release TLS Data").
        HandOn(off.item, off.wasActive, pending != 0 || m_frameBuffer->IsRunning());
    }
    takenOff.clear();
    std::lock_guard lock(m_playMapLock);
    if (m_takenOff.capacity() < takenOff.capacity())
        m_takenOff.swap(takenOff);
}

void CSceneManager::HandOn(CPlayItem* item, bool wasActive, bool endScene)
{
    (void)wasActive;
    if (endScene) {
        EndSceneOutput(*item);
    }
    item->SetSceneManager(nullptr);
    if ((item->GetPlayState() & kLeave) != 0) {
        // Back to the canvas of the same buffer, beside the message the
        // canvas shows: this may run on the play thread while a take on the
        // main thread still sets up the canvas message it just made, which
        // must neither be deleted nor replaced under it.
        m_frameBuffer->NotifyMainWindow(msg::UWM_ITEM_BACK_TO_CANVAS, item, QString());
        CSceneManager* canvas = m_frameBuffer->GetCanvasSceneManager();
        if (canvas && canvas->AddScene(item, kAddBackToCanvas | kAddBesideCurrent, false) >= 0) {
            return;
        }
    }
    DisposeOfItem(item);
}

void CSceneManager::DisposeOfItem(CPlayItem* item)
{
    // Dropped: the frame buffer disposes of it.
    item->SetSceneManager(nullptr);
    if (IPluginEvents* events = Service<IPluginEvents>()) {
        events->FireEventEx(33, Variant::FromString(QString::number(item->GetId())));
    }
    m_frameBuffer->OnItemDropped(item);
}

size_t CSceneManager::DropPendingAdds()
{
    std::deque<CPlayItem*> queued;
    {
        std::lock_guard pendingLock(m_pendingAddLock);
        queued.swap(m_pendingAdds);
        // A take made the queued message active (and current) at once.
        std::lock_guard lock(m_playMapLock);
        for (CPlayItem* item : queued) {
            if (m_active.load() == item) {
                m_active.store(m_playMap.empty() ? nullptr : m_playMap.begin()->second);
            }
            if (m_current.load() == item) {
                m_current.store(nullptr);
            }
        }
    }
    WaitForFrameInUse();
    for (CPlayItem* item : queued) {
        DisposeOfItem(item);
    }
    return queued.size();
}

void CSceneManager::EndOutput()
{
    m_pendingPlayState.store(static_cast<int32_t>(PlayState::kNone));
    if (IsPlayThread()) {
        HandlePlayStates();
        return;
    }
    // Items leave (and may be deleted) only between the play's frames.
    std::lock_guard frame(m_frameLock);
    HandlePlayStates();
}

CPlayItem* CSceneManager::IdentifyUpdateTransitions(CPlayItem* item, bool force)
{
    if (!m_output || !item || !item->GetScene()) {
        return nullptr;
    }
    CSceneGraph* scene = item->GetScene();
    const QString inName = scene->GetRoleTransformName(1, QStringLiteral("Update In"));
    if (!scene->HasTransform(inName) && !(force && item->GetSceneManager() && item->GetSceneManager() != this)) {
        return nullptr;
    }
    CLogger& log = CLogger::Instance();
    log.Log(3, "OSG", "Identified Update-In transition as \"%s\" for \"%s\"", inName.toUtf8().constData(),
            item->GetFileName().toUtf8().constData());
    const QString name = scene->GetMessageName();
    std::lock_guard lock(m_playMapLock);
    for (const auto& entry : m_playMap) {
        CPlayItem* candidate = entry.second;
        CSceneGraph* old = candidate->GetScene();
        if (candidate == item || !old || (candidate->GetPlayState() & kUpdateOut) != 0 || old->GetMessageName() != name) {
            continue;
        }
        if ((candidate->GetPlayState() & kOnAir) == 0) {
            log.Log(3, "OSG", "Update Transition on static scene");
        }
        const QString outName = old->GetRoleTransformName(2, QStringLiteral("Update Out"));
        if (old->HasTransform(outName)) {
            log.Log(3, "OSG", "Identified Update-Out transition \"%s\" as \"%s\"", outName.toUtf8().constData(),
                    candidate->GetFileName().toUtf8().constData());
            return candidate;
        }
        log.Log(3, "OSG", "Update-Out \"%s\" not found in \"%s\"", outName.toUtf8().constData(),
                candidate->GetFileName().toUtf8().constData());
    }
    return nullptr;
}

CPlayItem* CSceneManager::UpdateTransition(CPlayItem* item)
{
    std::lock_guard lock(m_playMapLock);
    CPlayItem* old = IdentifyUpdateTransitions(item, false);
    if (!old) {
        return nullptr;
    }
    CLogger::Instance().Log(3, "OSG", "Update Transition from %s to %s", old->GetFileName().toUtf8().constData(),
                            item->GetFileName().toUtf8().constData());
    item->SetPlayState(kUpdateIn, true);
    CSceneGraph* scene = item->GetScene();
    scene->SetActiveTransform(QStringList{QStringLiteral("Default")});
    scene->StartRoleTransform(1);
    CSceneGraph* oldScene = old->GetScene();
    oldScene->UpdateOutTransformEnds(true);
    old->SetPlayState(kUpdateOut | kOnAir, true);
    oldScene->StartRoleTransform(2);
    return old;
}

void CSceneManager::AlertNonPersistent(CPlayItem* except, bool commit)
{
    if (!m_output) {
        DropNonPersistentFromCanvas(except);
        return;
    }
    std::lock_guard lock(m_playMapLock);
    for (const auto& [id, item] : m_nonPersistent) {
        if (item == except) {
            continue;
        }
        // It leaves with the output's cut effect out when there is one.
        if (m_frameBuffer && m_frameBuffer->GetEffectOutFor(item)) {
            item->SetPlayState(PlayState::kChosenEffectOut, true);
        } else {
            item->SetPlayState(PlayState::kNone, commit);
        }
        if (m_current.load() == item) {
            m_current.store(nullptr);
            if (m_active.load() == item) {
                item->SetRemovedWhileActive(true);
            }
        }
    }
    m_nonPersistent.clear();
}

void CSceneManager::DropNonPersistentFromCanvas(CPlayItem* except)
{
    // On the canvas a take leaves no other unsaved-for-good message: each
    // is taken out and deleted. The message the take updates is kept (it is
    // still drawn while the update runs).
    std::vector<CPlayItem*> doomed;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(m_playMapLock);
        std::vector<CPlayItem*> entries;
        for (const auto& [id, item] : m_nonPersistent) {
            if (item != except) {
                entries.push_back(item);
            }
        }
        m_nonPersistent.clear();
        for (CPlayItem* item : entries) {
            const bool wasCurrent = m_current.load() == item;
            const bool wasActive = m_active.load() == item;
            const bool found = RemoveLocked(item);
            lines.push_back(ItemLogLine("AlertNonPersistent => Remove scene %s (%s) from FB%d %s %s", item, found));
            if (wasCurrent) {
                m_current.store(m_playMap.empty() ? nullptr : m_playMap.begin()->second);
            }
            if (wasActive) {
                item->SetRemovedWhileActive(true);
            }
            // An entry the play map no longer held belongs to no one here.
            if (found) {
                doomed.push_back(item);
            }
        }
    }
    for (const std::string& line : lines) {
        CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
    }
    WaitForFrameInUse();
    for (CPlayItem* item : doomed) {
        item->SetSceneManager(nullptr);
        if (m_frameBuffer) {
            m_frameBuffer->DeleteCanvasItem(item);
        } else {
            delete item;
        }
    }
}

bool CSceneManager::ExpelScene(CPlayItem* item, bool notify)
{
    const bool found = TakeOffFailedItem(item);
    AnnounceExpel(item, found, notify);
    return found;
}

bool CSceneManager::TakeOffFailedItem(CPlayItem* item)
{
    if (!item) {
        return false;
    }
    // The item is compared, never read: a notice may name one that has gone.
    bool found = false;
    std::lock_guard lock(m_playMapLock);
    for (auto entry = m_playMap.begin(); entry != m_playMap.end();) {
        if (entry->second == item) {
            entry = m_playMap.erase(entry);
            found = true;
        } else {
            ++entry;
        }
    }
    for (auto entry = m_nonPersistent.begin(); entry != m_nonPersistent.end();) {
        entry = entry->second == item ? m_nonPersistent.erase(entry) : std::next(entry);
    }
    CPlayItem* expected = item;
    m_current.compare_exchange_strong(expected, nullptr);
    expected = item;
    m_active.compare_exchange_strong(expected, nullptr);
    if (m_lastRemoved == item) {
        m_lastRemoved = nullptr;
    }
    if (found) {
        // Kept, still bound here: whoever shows the scene still finds it.
        {
            std::lock_guard kept(m_expelledLock);
            if (std::find(m_expelled.begin(), m_expelled.end(), item) == m_expelled.end()) {
                m_expelled.push_back(item);
            }
        }
        if (item->GetSceneManager() != this) {
            item->SetSceneManager(this);
        }
    }
    return found;
}

void CSceneManager::AnnounceExpel(const void* item, bool found, bool notify)
{
    if (notify && m_frameBuffer) {
        m_frameBuffer->NotifyMainWindow(msg::UWM_SCENES_ADDED, nullptr, QString());
        if (found) {
            PromptRequest request;
            request.text = QStringLiteral("A problem was found with a scene previously sent to output\nThis scene has been deleted");
            request.icon = PromptIcon::Error;
            m_frameBuffer->Prompt(request);
        }
        return;
    }
    CLogger::Instance().Log(3, "OSG", "ExpelScene => %p from FB%d %s %s", item,
                            m_frameBuffer ? m_frameBuffer->GetNumber() : -1, GetKindName(),
                            found ? "Succeeded" : "Failed");
}

void CSceneManager::ForgetExpelled(const CPlayItem* item)
{
    std::lock_guard lock(m_expelledLock);
    const auto kept = std::find(m_expelled.begin(), m_expelled.end(), item);
    if (kept != m_expelled.end()) {
        m_expelled.erase(kept);
    }
}

size_t CSceneManager::GetExpelledCount() const
{
    std::lock_guard lock(m_expelledLock);
    return m_expelled.size();
}

void CSceneManager::ExpelFailedItems()
{
    COutputChannel* channel = FrameChannel();
    if (!channel) {
        return;
    }
    // Nothing failed, nothing allocated.
    std::vector<CPlayItem*> failed;
    channel->TakeFailedItems(failed);
    for (CPlayItem* item : failed) {
        ExpelScene(item, false);
    }
}

bool CSceneManager::DetachItem(CPlayItem* item)
{
    CSceneManager* canvas = m_frameBuffer ? m_frameBuffer->GetCanvasSceneManager() : nullptr;
    if (!item || !canvas || canvas == this) {
        return false;
    }
    std::vector<CPlayItem*> dropped;
    bool found = false;
    bool wasActive = false;
    {
        // The play that would have taken the queued adds in never started.
        std::lock_guard pendingLock(m_pendingAddLock);
        for (CPlayItem* queued : m_pendingAdds) {
            if (queued == item) {
                found = true;
            } else {
                dropped.push_back(queued);
            }
        }
        m_pendingAdds.clear();
        std::lock_guard lock(m_playMapLock);
        wasActive = m_active.load() == item;
        found = RemoveLocked(item) || found;
        if (!found && wasActive) {
            m_active.store(nullptr);
        }
    }
    WaitForFrameInUse();
    for (CPlayItem* queued : dropped) {
        DisposeOfItem(queued);
    }
    CLogger::Instance().Log(3, "OSG", "DetachItem => %s (%s) from FB%d %s %s", item->GetName().toUtf8().constData(),
                            item->GetFileName().toUtf8().constData(), m_frameBuffer->GetNumber(), GetKindName(),
                            found ? "Succeeded" : "Failed");
    if (!found) {
        return false;
    }
    item->SetSceneManager(nullptr);
    item->SetRemovedWhileActive(wasActive);
    m_frameBuffer->NotifyMainWindow(msg::UWM_ITEM_BACK_TO_CANVAS, item, QString());
    if (!canvas->ReturnItem(item)) {
        DisposeOfItem(item);
    }
    return true;
}

bool CSceneManager::ReturnItem(CPlayItem* item)
{
    if (!item) {
        return false;
    }
    CSceneGraph* scene = item->GetScene();
    const QString transform = scene ? scene->GetActiveTransformName() : QString();
    const bool taken = AddScene(item, kAddBackToCanvas, false) >= 0;
    if (taken) {
        SelectItem(item, false);
    }
    if (taken && scene && scene->GetActiveTransformName() != transform && m_frameBuffer && m_frameBuffer->IsCurrent()) {
        m_frameBuffer->NotifyViews(kHintActiveTransformChanged, item);
    }
    std::lock_guard lock(m_playMapLock);
    m_lastRemoved = nullptr;
    return taken;
}

std::vector<int32_t> CSceneManager::GetNonPersistentIds() const
{
    std::lock_guard lock(m_playMapLock);
    std::vector<int32_t> ids;
    for (const auto& entry : m_nonPersistent) {
        ids.push_back(entry.first);
    }
    return ids;
}

} // namespace orvia
