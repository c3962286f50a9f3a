// Filing a scene again under a new name, priority or persistent flag: the
// scene's item leaves the play map, the change is made while it is out, and
// the item goes back under the new values as a fresh add (reset play state,
// the manager's current item). Unlike AddScene, a re-file deletes none of the
// canvas's other unsaved items and is never queued: the item is back before
// the call returns.

#include "output/scenes/SceneManager.h"

#include "output/scenes/PlayItem.h"

#include "platform/log/Logger.h"

#include <algorithm>
#include <string>

namespace orvia {

void CSceneManager::ReinsertScene(CSceneGraph& scene, const std::function<void()>& change)
{
    CPlayItem* item = nullptr;
    bool wasCurrent = false;
    std::string line;
    {
        // Found and taken out in one step: no other thread can take the item
        // between the two. Taken out, the item is found by nobody, so it
        // stays alive while the change runs outside the lock.
        std::lock_guard lock(m_playMapLock);
        const auto entry = std::find_if(m_playMap.begin(), m_playMap.end(),
                                        [&scene](const auto& e) { return e.second->GetScene() == &scene; });
        if (entry != m_playMap.end()) {
            item = entry->second;
            wasCurrent = m_current.load() == item;
            const bool removed = RemoveLocked(item);
            line = ItemLogLine("RemoveScene => %s (%s) from FB%d %s %s", item, removed);
        }
    }
    if (!item) {
        change();
        return;
    }
    CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
    // The scene's own setters run without any of the manager's locks held;
    // the item goes back whatever they do.
    try {
        change();
    } catch (...) {
        RefileItem(item, wasCurrent);
        throw;
    }
    RefileItem(item, wasCurrent);
}

void CSceneManager::RefileItem(CPlayItem* item, bool wasCurrent)
{
    // A fresh add's play state (add flags 512).
    item->SetPlayState(PlayState::kReset, true);
    std::unique_lock lock(m_playMapLock);
    bool ok = false;
    try {
        InsertLocked(item, item->GetPriority());
        if (!item->IsPersistent()) {
            m_nonPersistent[item->GetId()] = item;
        }
        // The canvas hears of a newly current item, not of the one it has.
        SetCurrentItem(item, !wasCurrent);
        ok = true;
    } catch (...) {
        SceneExceptionError('S', item, true);
    }
    const std::string line = ItemLogLine("AddScene => %s (%s) to FB%d %s Play Map %s", item, ok);
    lock.unlock();
    CLogger::Instance().Log(3, "OSG", "%s", line.c_str());
}

} // namespace orvia
