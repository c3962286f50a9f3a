#include "output/scenes/SceneManager.h"

#include "output/playout/PlayTimingStats.h"
#include "output/ports/SceneProxyFactory.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/OutputChannel.h"
#include "output/scenes/ExpelNotices.h"
#include "output/scenes/OutputPlayThread.h"
#include "output/scenes/PlayItem.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "platform/threads/UiThread.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"

#include "platform/log/Logger.h"

#include <QByteArray>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvia {

CSceneManager::CSceneManager(CFrameBuffer* frameBuffer, bool output)
    : m_frameBuffer(frameBuffer), m_output(output),
      m_expelNotices(std::make_unique<CExpelNotices>(
          [this](const void* item, bool found) { AnnounceExpel(item, found, true); }))
{
}

CSceneManager::~CSceneManager()
{
    // No notice of an expelled item reaches a manager on its way out.
    m_expelNotices.reset();
    // The play thread touches the play map and the items: it ends (joined)
    // before anything is deleted.
    EndPlayThread();
    JoinAbandonedThreads();
    m_tearingDown.store(true);
    ClearScene();
    // The items expelled after a failure go last, as the play map's did.
    std::vector<CPlayItem*> expelled;
    {
        std::lock_guard lock(m_expelledLock);
        expelled.swap(m_expelled);
    }
    for (CPlayItem* item : expelled) {
        item->SetSceneManager(nullptr);
        if (m_frameBuffer) {
            m_frameBuffer->DeleteCanvasItem(item);
        } else {
            delete item;
        }
    }
}

bool CSceneManager::IsPlaying() const
{
    std::lock_guard lock(m_busyLock);
    return m_busy.load();
}

bool CSceneManager::IsOutputRunning() const
{
    if (m_output) {
        return IsPlaying();
    }
    return m_frameBuffer && m_frameBuffer->IsOutputThreadBusy();
}

std::string CSceneManager::ItemLogLine(const char* format, const CPlayItem* item, bool ok) const
{
    const QString name = item ? item->GetName() : QStringLiteral("Untitled");
    const QString file = item ? item->GetFileName() : QString();
    return QString::asprintf(format, name.toUtf8().constData(), file.toUtf8().constData(),
                             m_frameBuffer ? m_frameBuffer->GetNumber() : -1, GetKindName(), ok ? "Succeeded" : "Failed")
        .toStdString();
}

void CSceneManager::LogItem(const char* format, const CPlayItem* item, bool ok) const
{
    CLogger::Instance().Log(3, "OSG", "%s", ItemLogLine(format, item, ok).c_str());
}

void CSceneManager::SceneExceptionError(char site, CPlayItem* item, bool notify)
{
    const QString text = QString::asprintf("Scene Exception Error %c!", site);
    CLogger::Instance().Log(15, "Main", "%s", text.toUtf8().constData());
    if (m_frameBuffer) {
        m_frameBuffer->SetErrorMessage(text);
    }
    if (!item) {
        return;
    }
    // Off the air at once, so that it fails no second time; the operator is
    // told from the user-interface thread's loop, where no lock of this
    // manager is held and no play waits for the prompt.
    const bool found = TakeOffFailedItem(item);
    if (notify) {
        m_expelNotices->Post(item, found);
    } else {
        AnnounceExpel(item, found, false);
    }
}

// ---- the play map ----

void CSceneManager::InsertLocked(CPlayItem* item, int32_t key)
{
    // A multimap inserts behind the entries of an equal key: equal
    // priorities stay in insertion order.
    m_playMap.emplace(key, item);
    // Filed again after it was expelled: the play map holds it now.
    ForgetExpelled(item);
}

CSceneManager::PlayMap::iterator CSceneManager::FindLocked(const CPlayItem* item)
{
    return std::find_if(m_playMap.begin(), m_playMap.end(), [item](const auto& entry) { return entry.second == item; });
}

bool CSceneManager::AddToPlayMap(CPlayItem* item, CPlayItem* before)
{
    if (!item) {
        return false;
    }
    // Once in the play map an item may be taken and deleted by another
    // thread as soon as the lock is left: it is not touched after that, and
    // its log line is made under the lock and written after it.
    std::string line;
    bool ok = false;
    bool failed = false;
    // The scene's objects refresh what they drew for another output (their
    // object textures). Done before the lock: the scene's lock is never
    // taken under a lock of this manager.
    if (CSceneGraph* scene = item->GetScene(); scene && item->GetSceneManager() != this) {
        try {
            scene->ForEachNodeSetFlag();
        } catch (...) {
            SceneExceptionError('A', item, true);
            failed = true;
        }
    }
    std::unique_lock lock(m_playMapLock);
    try {
        if (failed) {
            // Not filed: a scene that fails here does not go to its output.
        } else if (FindLocked(item) != m_playMap.end()) {
            // An item is held once: adding it again changes nothing.
            ok = true;
        } else {
            const int32_t key = item->GetPriority();
            auto beforeEntry = before ? FindLocked(before) : m_playMap.end();
            if (before && beforeEntry != m_playMap.end() && beforeEntry->first == key && !item->GetSwapUpdatePriority()) {
                // Directly in front of `before`, among the equal keys.
                m_playMap.emplace_hint(beforeEntry, key, item);
                ForgetExpelled(item);
            } else {
                InsertLocked(item, key);
            }
            ok = FindLocked(item) != m_playMap.end();
        }
    } catch (...) {
        SceneExceptionError('A', item, true);
    }
    line = ItemLogLine("AddToPlayMap => %s (%s) to FB%d %s %s", item, ok);
    lock.unlock();
    CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
    return ok;
}

int32_t CSceneManager::AddScene(CPlayItem* item, uint32_t flags, bool forceSynchronous)
{
    if (!item || !item->GetScene() || !m_frameBuffer) {
        return -1;
    }
    const bool besideCurrent = (flags & kAddBesideCurrent) != 0;
    // The scene's length is measured again for its new place.
    try {
        item->GetScene()->GetCachedAnimationLength(true);
    } catch (...) {
        SceneExceptionError('L', item, true);
    }
    if (!m_output) {
        if ((flags & kAddKeepingOthers) == 0) {
            DeleteItemsSparing(true, item, besideCurrent);
        }
        // Ready for a play from the canvas: media back to their start, text
        // windows out of object-texture drawing, transformations at their
        // start.
        item->GetScene()->PrepareForPlay();
    }
    uint32_t state = PlayState::kOnAir;
    bool commit = false;
    if (flags & kAddBackToCanvas) {
        state = PlayState::kReset;
        commit = true;
    } else if (flags & kAddPlaying) {
        item->SetPlayState(PlayState::kPlaying, false);
        state = PlayState::kPlaying;
    } else if (flags & kAddWithEffectIn) {
        state = PlayState::kEffectInThenPlay;
        commit = true;
    } else if (flags & kAddWithOwnEffectIn) {
        state = PlayState::kOwnEffectIn;
        commit = true;
    } else if (flags & kAddWithEffectInThenOnAir) {
        state = PlayState::kEffectInThenOnAir;
        commit = true;
    }
    state |= flags & (kAddSticky | kAddRearm);
    item->SetPlayState(state, commit);

    if (m_output && !forceSynchronous) {
        // Logged first: once queued the item belongs to the play.
        const int32_t id = item->GetId();
        CLogger::Instance().Log(3, "OSG", "AddScene => %s (%s) to %s asynchronously succeeded",
                                item->GetName().toUtf8().constData(), item->GetFileName().toUtf8().constData(),
                                GetKindName());
        std::lock_guard lock(m_pendingAddLock);
        m_pendingAdds.push_back(item);
        return id;
    }

    // Everything that touches the item happens under the lock (see AddToPlayMap).
    std::unique_lock lock(m_playMapLock);
    const int32_t id = item->GetId();
    bool ok = false;
    try {
        if (((flags & kAddNotCurrent) == 0 && !besideCurrent) || m_current.load() == nullptr) {
            SetCurrentItem(item, true);
        }
        ok = AddToPlayMap(item, nullptr);
        if (ok && !item->IsPersistent()) {
            ok = m_nonPersistent.emplace(item->GetId(), item).second || m_nonPersistent[item->GetId()] == item;
        }
    } catch (...) {
        SceneExceptionError('S', item, true);
        ok = false;
    }
    const std::string line = ItemLogLine("AddScene => %s (%s) to FB%d %s Play Map %s", item, ok);
    if (ok) {
        item->SetSceneManager(this);
    }
    lock.unlock();
    CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
    return ok ? id : -1;
}

bool CSceneManager::MoveLocked(CPlayItem* item, int32_t priority)
{
    try {
        // The new entry is made before the old one goes: when it cannot be
        // made the item is still filed, and is expelled as a failed item
        // rather than lost between the two.
        const auto entry = FindLocked(item);
        InsertLocked(item, priority);
        if (entry != m_playMap.end()) {
            m_playMap.erase(entry);
        }
        return true;
    } catch (...) {
        SceneExceptionError('Y', item, true);
    }
    return false;
}

bool CSceneManager::ChangeScenePriority(CPlayItem* item, int32_t priority)
{
    if (!item) {
        return false;
    }
    std::unique_lock lock(m_playMapLock);
    const bool ok = MoveLocked(item, priority);
    const std::string line = ItemLogLine("ChangeScenePriority => %s (%s) to FB%d %s %s", item, ok);
    lock.unlock();
    CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
    return ok;
}

bool CSceneManager::ChangeScenePriority(CSceneGraph& scene, int32_t priority)
{
    // Found and moved in one step under the lock: the item cannot leave the
    // play map (and be deleted) between the two.
    std::unique_lock lock(m_playMapLock);
    const auto entry = std::find_if(m_playMap.begin(), m_playMap.end(),
                                    [&scene](const auto& e) { return e.second->GetScene() == &scene; });
    if (entry == m_playMap.end()) {
        return false;
    }
    CPlayItem* item = entry->second;
    const bool ok = MoveLocked(item, priority);
    const std::string line = ItemLogLine("ChangeScenePriority => %s (%s) to FB%d %s %s", item, ok);
    lock.unlock();
    CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
    return ok;
}

bool CSceneManager::RemoveLocked(CPlayItem* item)
{
    m_nonPersistent.erase(item->GetId());
    auto entry = FindLocked(item);
    const bool found = entry != m_playMap.end();
    if (found) {
        m_playMap.erase(entry);
    }
    if (m_current.load() == item) {
        m_current.store(nullptr);
    }
    if (m_active.load() == item) {
        m_active.store(m_playMap.empty() ? nullptr : m_playMap.begin()->second);
    }
    if (m_lastRemoved == item && !found) {
        m_lastRemoved = nullptr;
    }
    return found;
}

void CSceneManager::WaitForFrameInUse() const
{
    // The play thread holds the frame lock while it uses its copy of the
    // play items: once it is free, an item taken out of the play map before
    // is no longer in use and its new owner may delete it.
    if (!IsPlayThread()) {
        std::lock_guard frame(m_frameLock);
    }
}

int32_t CSceneManager::RemoveScene(CPlayItem* item)
{
    const bool wasCurrent = RemoveSceneNoWait(item);
    WaitForFrameInUse();
    if (wasCurrent) {
        ForgetCanvasUndo();
    }
    return 0;
}

bool CSceneManager::RemoveSceneNoWait(CPlayItem* item)
{
    if (!item) {
        return false;
    }
    bool found = false;
    bool wasCurrent = false;
    std::string line;
    try {
        std::lock_guard lock(m_playMapLock);
        wasCurrent = m_current.load() == item;
        found = RemoveLocked(item);
        line = ItemLogLine("RemoveScene => %s (%s) from FB%d %s %s", item, found);
    } catch (...) {
        SceneExceptionError('M', item, true);
    }
    if (!line.empty()) {
        CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
    }
    if (found) {
        item->SetSceneManager(nullptr);
    }
    return wasCurrent;
}

void CSceneManager::ForgetCanvasUndo()
{
    // The operator's undo steps belonged to the canvas message that left.
    // The document is touched on its own thread only.
    if (m_output || !m_frameBuffer || !UiThread::IsUiThread()) {
        return;
    }
    if (IOutputDocument* document = m_frameBuffer->GetOutputDocument()) {
        document->ClearUndoList();
    }
}

bool CSceneManager::TakeOut(CPlayItem* item)
{
    if (!item) {
        return false;
    }
    bool found = false;
    bool wasCurrent = false;
    {
        std::lock_guard lock(m_playMapLock);
        if (FindLocked(item) == m_playMap.end()) {
            return false;
        }
        wasCurrent = m_current.load() == item;
        found = RemoveLocked(item);
    }
    LogItem("RemoveScene => %s (%s) from FB%d %s %s", item, found);
    item->SetSceneManager(nullptr);
    if (wasCurrent) {
        ForgetCanvasUndo();
    }
    WaitForFrameInUse();
    return found;
}

bool CSceneManager::RemoveCurrentItem(CPlayItem* item)
{
    CPlayItem* previous = nullptr;
    bool wasCurrent = false;
    {
        std::lock_guard lock(m_playMapLock);
        if (!item) {
            item = GetCurrentItem();
        }
        if (!item) {
            return false;
        }
        m_lastRemoved = item;
        previous = m_current.load();
        wasCurrent = RemoveSceneNoWait(item);
        // The canvas keeps showing the message being taken away.
        m_current.store(item);
    }
    WaitForFrameInUse();
    if (wasCurrent) {
        ForgetCanvasUndo();
    }
    if (previous != item) {
        RefreshCanvasScene(previous);
    }
    return true;
}

void CSceneManager::TakeAllItems(std::vector<CPlayItem*>& items)
{
    // A stream error shown for the messages that leave goes with them.
    if (m_frameBuffer)
        m_frameBuffer->ReportStreamError();
    bool wasCurrent = false;
    {
        std::lock_guard lock(m_playMapLock);
        items.clear();
        for (const auto& entry : m_playMap) {
            items.push_back(entry.second);
        }
        for (CPlayItem* item : items) {
            wasCurrent = RemoveSceneNoWait(item) || wasCurrent;
        }
    }
    WaitForFrameInUse();
    if (wasCurrent) {
        ForgetCanvasUndo();
    }
}

void CSceneManager::AddItems(const std::vector<CPlayItem*>& items)
{
    for (CPlayItem* item : items) {
        AddScene(item, kAddPlaying, true);
    }
}

int32_t CSceneManager::DeleteItems(bool onlyUnsaved, CPlayItem* keep)
{
    return DeleteItemsSparing(onlyUnsaved, keep, false);
}

int32_t CSceneManager::DeleteItemsSparing(bool onlyUnsaved, CPlayItem* keep, bool keepCurrent)
{
    if (m_output && onlyUnsaved) {
        return 0;
    }
    std::vector<CPlayItem*> doomed;
    try {
        std::lock_guard lock(m_playMapLock);
        const CPlayItem* current = keepCurrent ? m_current.load() : nullptr;
        for (const auto& entry : m_playMap) {
            if (entry.second != keep && entry.second != current && (!onlyUnsaved || entry.second->IsUnsaved())) {
                doomed.push_back(entry.second);
            }
        }
        for (CPlayItem* item : doomed) {
            const bool wasActive = m_active.load() == item;
            RemoveLocked(item);
            if (wasActive) {
                m_active.store(keep);
            }
            if (m_lastRemoved == item) {
                m_lastRemoved = nullptr;
            }
        }
    } catch (...) {
        SceneExceptionError('D', nullptr, false);
    }
    WaitForFrameInUse();
    for (CPlayItem* item : doomed) {
        item->SetSceneManager(nullptr);
        // A canvas playback set aside may still be inside a frame of it.
        if (m_frameBuffer)
            m_frameBuffer->DeleteCanvasItem(item);
        else
            delete item;
    }
    return static_cast<int32_t>(doomed.size());
}

void CSceneManager::ClearScene()
{
    ClearDocumentHistory();
    ResetViewAngles();
    std::deque<CPlayItem*> queued;
    {
        std::lock_guard lock(m_pendingAddLock);
        queued.swap(m_pendingAdds);
    }
    // Named before they go: each item of the play map is logged as it leaves.
    std::vector<std::pair<QByteArray, QByteArray>> names;
    try {
        std::lock_guard lock(m_playMapLock);
        for (const auto& entry : m_playMap) {
            names.emplace_back(entry.second->GetName().toUtf8(), entry.second->GetFileName().toUtf8());
        }
    } catch (...) {
        names.clear();
    }
    DeleteItems(false, nullptr);
    for (const auto& [name, file] : names) {
        CLogger::Instance().Log(3, "OSG", "ClearScene => %s (%s) from %s", name.constData(), file.constData(),
                                GetKindName());
    }
    for (CPlayItem* item : queued) {
        delete item;
    }
    {
        std::lock_guard lock(m_playMapLock);
        m_current.store(nullptr);
        m_active.store(nullptr);
        m_lastRemoved = nullptr;
    }
    // Statistics of a play that is over start again with the next one.
    if (m_frameBuffer && !m_frameBuffer->GetTimingStats().IsRunning()) {
        m_frameBuffer->GetTimingStats().Reset();
    }
}

// ---- current and active item ----

CPlayItem* CSceneManager::GetCurrentItem()
{
    CPlayItem* current = m_current.load();
    if (current) {
        return current;
    }
    std::lock_guard lock(m_playMapLock);
    if (m_current.load() == nullptr && !m_playMap.empty()) {
        SetCurrentItem(m_playMap.begin()->second, true);
    }
    return m_current.load();
}

CPlayItem* CSceneManager::GetActiveItem()
{
    return m_output ? m_active.load() : GetCurrentItem();
}

CSceneGraph* CSceneManager::GetCurrentScene()
{
    CPlayItem* item = GetActiveItem();
    return item ? item->GetScene() : nullptr;
}

void CSceneManager::SetCurrentItem(CPlayItem* item, bool notify)
{
    m_current.exchange(item);
    if (notify && !m_output && item && m_frameBuffer) {
        m_frameBuffer->OnCanvasItemSelected(item);
    }
}

void CSceneManager::ReplaceCurrentItem(CPlayItem* item)
{
    CPlayItem* previous = m_current.load();
    SetCurrentItem(item, false);
    if (previous != item) {
        RefreshCanvasScene(previous);
    }
}

bool CSceneManager::SelectItem(CPlayItem* item, bool notify)
{
    CPlayItem* previous = nullptr;
    {
        // Under the lock throughout: the item cannot leave between the test
        // and becoming current.
        std::lock_guard lock(m_playMapLock);
        if (item && FindLocked(item) == m_playMap.end()) {
            return false;
        }
        previous = m_current.load();
        SetCurrentItem(item, notify);
    }
    if (previous != item) {
        RefreshCanvasScene(previous);
    }
    return true;
}

void CSceneManager::SetActiveItem(CPlayItem* item)
{
    bool notify = false;
    {
        std::lock_guard lock(m_playMapLock);
        if (!item && !m_playMap.empty()) {
            item = m_playMap.begin()->second;
        }
        if (m_output) {
            m_active.store(item);
            return;
        }
        notify = item != m_current.load();
    }
    // Selected with the lock left: the selection refreshes the message the
    // canvas showed before, which takes that scene's lock.
    SelectItem(item, notify);
}

void CSceneManager::RefreshCanvasScene(CPlayItem* item)
{
    if (m_output || !item || !m_frameBuffer) {
        return;
    }
    IOutputCanvasView* view = m_frameBuffer->GetCanvasView();
    // A canvas playback enables its message for every frame on its own thread.
    if (!view || m_frameBuffer->IsCanvasPlayActive() || m_frameBuffer->IsCanvasThreadBusy()) {
        return;
    }
    // Only a message the canvas still holds: one taken to the output belongs
    // to the output's play now.
    CSceneGraph* scene = nullptr;
    {
        std::lock_guard lock(m_playMapLock);
        if (FindLocked(item) != m_playMap.end()) {
            scene = item->GetScene();
        }
    }
    if (!scene) {
        return;
    }
    const bool borrowed = !EglContext::Current() && view->MakeCurrent(true);
    if (EglContext::Current()) {
        scene->Enable(kRefreshCategory, m_frameBuffer->GetCurrentFrame(), 0, true);
    }
    if (borrowed) {
        view->MakeCurrent(false);
    }
}

bool CSceneManager::ReleaseCurrentItem(CPlayItem* item)
{
    std::lock_guard lock(m_playMapLock);
    if (!item || m_current.load() != item) {
        return false;
    }
    m_current.store(nullptr);
    if (GetActiveItem() == item) {
        item->SetRemovedWhileActive(true);
    }
    return true;
}

CPlayItem* CSceneManager::GetLastRemovedItem() const
{
    std::lock_guard lock(m_playMapLock);
    return m_lastRemoved;
}

// ---- enumeration and lookup ----

int32_t CSceneManager::GetPlayMapSize() const
{
    std::lock_guard lock(m_playMapLock);
    return static_cast<int32_t>(m_playMap.size());
}

void CSceneManager::GetPlayMapItems(std::vector<CPlayItem*>& items) const
{
    std::lock_guard lock(m_playMapLock);
    items.clear();
    items.reserve(m_playMap.size());
    for (const auto& entry : m_playMap) {
        items.push_back(entry.second);
    }
}

int32_t CSceneManager::GetSceneProxies(std::vector<IAutomationProxy*>& proxies, bool newProxies) const
{
    proxies.clear();
    ISceneProxyFactory* factory = newProxies ? Service<ISceneProxyFactory>() : nullptr;
    if (newProxies && !factory) {
        return 0;
    }
    std::lock_guard lock(m_playMapLock);
    for (const auto& entry : m_playMap) {
        CSceneGraph* scene = entry.second->GetScene();
        if (!scene) {
            continue;
        }
        IAutomationProxy* proxy = newProxies ? factory->CreateSceneProxy(*scene) : scene->GetKeptProxy();
        if (proxy) {
            proxies.push_back(proxy);
        }
    }
    return static_cast<int32_t>(proxies.size());
}

bool CSceneManager::ReleaseScenePauses()
{
    std::lock_guard lock(m_playMapLock);
    bool released = false;
    CPlayItem* examined = nullptr;
    try {
        for (const auto& entry : m_playMap) {
            examined = entry.second;
            CSceneGraph* scene = examined->GetScene();
            if (!scene) {
                continue;
            }
            // Each answers false unless its scene waits at that kind of pause.
            released = scene->ContinueFromPause() || scene->ReleaseGPIWait() || released;
        }
    } catch (...) {
        SceneExceptionError('F', examined, true);
    }
    return released;
}

bool CSceneManager::WithItemLocked(CPlayItem* item, const std::function<void(CPlayItem&)>& action)
{
    std::lock_guard lock(m_playMapLock);
    if (!item || FindLocked(item) == m_playMap.end()) {
        return false;
    }
    try {
        action(*item);
    } catch (...) {
        // The scene found failed what was asked of it: it leaves the output.
        SceneExceptionError('F', item, true);
        return false;
    }
    return true;
}

bool CSceneManager::WithCurrentItemLocked(const std::function<void(CPlayItem&)>& action)
{
    std::lock_guard lock(m_playMapLock);
    CPlayItem* item = m_current.load();
    if (!item) {
        if (m_playMap.empty()) {
            return false;
        }
        item = m_playMap.begin()->second;
    } else if (FindLocked(item) == m_playMap.end()) {
        return false;
    }
    action(*item);
    return true;
}

bool CSceneManager::ContainsItem(const CPlayItem* item) const
{
    std::lock_guard lock(m_playMapLock);
    return std::any_of(m_playMap.begin(), m_playMap.end(), [item](const auto& entry) { return entry.second == item; });
}

CPlayItem* CSceneManager::FindItem(const QString& text, int32_t mode) const
{
    if (m_output) {
        std::lock_guard lock(m_pendingAddLock);
        for (CPlayItem* item : m_pendingAdds) {
            if (item->Matches(text, mode)) {
                return item;
            }
        }
    }
    std::lock_guard lock(m_playMapLock);
    for (const auto& entry : m_playMap) {
        if (entry.second->Matches(text, mode)) {
            return entry.second;
        }
    }
    return nullptr;
}

CPlayItem* CSceneManager::GetItemById(int32_t id) const
{
    std::vector<CPlayItem*> items;
    GetPlayMapItems(items);
    for (CPlayItem* item : items) {
        if (item->GetId() == id) {
            return item;
        }
    }
    return nullptr;
}

CPlayItem* CSceneManager::GetNextItem()
{
    std::lock_guard lock(m_playMapLock);
    if (m_playMap.empty()) {
        return nullptr;
    }
    CPlayItem* reference = m_output ? m_active.load() : m_current.load();
    auto entry = FindLocked(reference);
    if (entry == m_playMap.end() || std::next(entry) == m_playMap.end()) {
        return m_playMap.begin()->second;
    }
    return std::next(entry)->second;
}

CPlayItem* CSceneManager::GetPrevItem()
{
    std::lock_guard lock(m_playMapLock);
    if (m_playMap.empty()) {
        return nullptr;
    }
    CPlayItem* reference = m_output ? m_active.load() : m_current.load();
    auto entry = FindLocked(reference);
    if (entry == m_playMap.end() || entry == m_playMap.begin()) {
        return std::prev(m_playMap.end())->second;
    }
    return std::prev(entry)->second;
}

bool CSceneManager::AnyItemRunning() const
{
    std::lock_guard lock(m_playMapLock);
    return std::any_of(m_playMap.begin(), m_playMap.end(),
                       [](const auto& entry) { return (entry.second->GetPlayState() & PlayState::kOnAir) != 0; });
}

bool CSceneManager::FireTriggers(int32_t frame)
{
    // A trigger's object may call anything, this manager included: the
    // triggers fire with none of its locks held. The items stay alive
    // meanwhile because every deletion waits for the frame lock, which the
    // play thread holds for its frame and any other caller takes here.
    std::unique_lock<std::mutex> frameHold;
    if (!IsPlayThread()) {
        frameHold = std::unique_lock(m_frameLock);
    }
    std::vector<CPlayItem*> items;
    GetPlayMapItems(items);
    bool all = true;
    for (CPlayItem* item : items) {
        if (!item->IsIdle() && item->GetScene()) {
            all = item->GetScene()->FireTriggers(frame) && all;
        }
    }
    return all;
}

bool CSceneManager::AnyItemAnimating(int32_t mode)
{
    if (!IsOutputRunning()) {
        return false;
    }
    if (mode == 1) {
        CSceneGraph* scene = GetCurrentScene();
        return scene && scene->IsAnimating();
    }
    if (mode != 2) {
        return false;
    }
    std::lock_guard lock(m_playMapLock);
    return std::any_of(m_playMap.begin(), m_playMap.end(), [](const auto& entry) {
        const CSceneGraph* scene = entry.second->GetScene();
        return scene && scene->IsAnimating();
    });
}

void CSceneManager::CancelAll()
{
    bool running = false;
    {
        std::lock_guard lock(m_playMapLock);
        for (const auto& entry : m_playMap) {
            running = running || (entry.second->GetPlayState() & PlayState::kOnAir) != 0;
            entry.second->SetPlayState(PlayState::kSceneEnded, false);
        }
    }
    if (running && m_frameBuffer) {
        m_frameBuffer->SetCancelRequested(true);
    }
}

size_t CSceneManager::GetPendingAddCount() const
{
    std::lock_guard lock(m_pendingAddLock);
    return m_pendingAdds.size();
}

} // namespace orvia
