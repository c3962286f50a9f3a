#pragma once

// CTrackedPlays: the command processor's list of tracked plays, the scene
// proxies of the scenes V play commands took to air. Each examination asks
// every entry's scene whether it still plays and removes the finished ones;
// the thread of the command that added an entry waits until its entry is
// gone and then replies on its own connection. Tracking runs while it is
// enabled (from construction until Close).
//
// Lock order: the list lock is taken alone, inside the command lock or
// without it; the scenes' own locks nest inside it.

#include "remote/ports/RemoteTrackedScene.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CTrackedPlays
{
public:
    // Appends an entry for the scene (0 when tracking is off or there is no
    // scene) and examines the list; the entry's id.
    uint64_t Add(std::shared_ptr<orvia::IRemoteTrackedScene> scene);
    // Removes every finished entry; the number still in progress.
    size_t Examine();
    bool Contains(uint64_t id) const;
    // Drops an entry whose command gave up waiting.
    void Remove(uint64_t id);
    size_t Count() const;
    // Drops every entry (their scenes changed hands); tracking goes on. How
    // many there were.
    size_t Forget();
    // One last examination, then tracking ends and the list is emptied (the
    // canvas document closes).
    void Close();
    bool Enabled() const;

private:
    struct Entry
    {
        uint64_t id = 0;
        std::shared_ptr<orvia::IRemoteTrackedScene> scene;
    };
    size_t ExamineLocked();

    // Guards m_entries, m_nextId and m_enabled.
    mutable std::mutex m_listLock;
    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
    bool m_enabled = true;
};

