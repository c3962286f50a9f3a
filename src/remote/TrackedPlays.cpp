#include "remote/TrackedPlays.h"

#include "platform/log/Logger.h"

#include <algorithm>

uint64_t CTrackedPlays::Add(std::shared_ptr<orvia::IRemoteTrackedScene> scene)
{
    std::lock_guard<std::mutex> guard(m_listLock);
    if (!m_enabled || !scene)
        return 0;
    const uint64_t id = m_nextId++;
    const int32_t sceneNumber = scene->SceneNumber();
    m_entries.push_back({id, std::move(scene)});
    CLogger::Instance().Log(1, "VLStatus", "VL Play for %d started (%d in progress)", sceneNumber,
                            static_cast<int32_t>(m_entries.size()));
    ExamineLocked();
    return id;
}

size_t CTrackedPlays::Examine()
{
    std::lock_guard<std::mutex> guard(m_listLock);
    return m_enabled ? ExamineLocked() : m_entries.size();
}

size_t CTrackedPlays::ExamineLocked()
{
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (entry->scene->IsPlaying()) {
            ++entry;
            continue;
        }
        const int32_t sceneNumber = entry->scene->SceneNumber();
        entry = m_entries.erase(entry);
        CLogger::Instance().Log(1, "VLStatus", "VL Play of %d finished (%d in progress)", sceneNumber,
                                static_cast<int32_t>(m_entries.size()));
    }
    return m_entries.size();
}

bool CTrackedPlays::Contains(uint64_t id) const
{
    std::lock_guard<std::mutex> guard(m_listLock);
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& entry) { return entry.id == id; });
}

void CTrackedPlays::Remove(uint64_t id)
{
    std::lock_guard<std::mutex> guard(m_listLock);
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
}

size_t CTrackedPlays::Count() const
{
    std::lock_guard<std::mutex> guard(m_listLock);
    return m_entries.size();
}

size_t CTrackedPlays::Forget()
{
    std::lock_guard<std::mutex> guard(m_listLock);
    const size_t forgotten = m_entries.size();
    m_entries.clear();
    return forgotten;
}

void CTrackedPlays::Close()
{
    std::lock_guard<std::mutex> guard(m_listLock);
    if (m_enabled)
        ExamineLocked();
    m_enabled = false;
    m_entries.clear();
}

bool CTrackedPlays::Enabled() const
{
    std::lock_guard<std::mutex> guard(m_listLock);
    return m_enabled;
}

