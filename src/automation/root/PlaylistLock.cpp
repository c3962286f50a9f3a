#include "automation/root/PlaylistLock.h"

#include <algorithm>

namespace orvia::automation {

int32_t CPlaylistLock::NextId(const QString& owner)
{
    const int32_t id = m_nextId++;
    if (!owner.isEmpty())
        m_owners[id] = owner;
    return id;
}

bool CPlaylistLock::Try(int32_t id)
{
    if (m_queue.empty()) {
        m_queue.push_back(id);
        return true;
    }
    return m_queue.front() == id;
}

bool CPlaylistLock::Acquire(int32_t id)
{
    if (Try(id))
        return true;
    m_queue.push_back(id);
    return false;
}

void CPlaylistLock::RemoveAll(int32_t id)
{
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), id), m_queue.end());
}

int32_t CPlaylistLock::Release()
{
    if (m_queue.empty())
        return 0;
    const int32_t holder = m_queue.front();
    m_queue.pop_front();
    return holder;
}

int32_t CPlaylistLock::Holder() const
{
    return m_queue.empty() ? 0 : m_queue.front();
}

void CPlaylistLock::ForgetOwner(const QString& owner)
{
    if (owner.isEmpty())
        return;
    auto owned = [&](int32_t id) {
        const auto found = m_owners.find(id);
        return found != m_owners.end() && found->second == owner;
    };
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), owned), m_queue.end());
    for (auto it = m_owners.begin(); it != m_owners.end();)
        it = it->second == owner ? m_owners.erase(it) : std::next(it);
}

} // namespace orvia::automation
