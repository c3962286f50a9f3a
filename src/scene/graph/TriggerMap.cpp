#include "scene/graph/TriggerMap.h"

#include <iterator>

bool CTriggerMap::Add(int32_t frame, CNode* node)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_entries.emplace(frame, node);
    return true;
}

bool CTriggerMap::RemoveNode(const CNode* node)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        it = it->second == node ? m_entries.erase(it) : std::next(it);
    }
    return false;
}

bool CTriggerMap::Remove(int32_t frame)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_entries.erase(frame) > 0;
}

void CTriggerMap::Clear()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_entries.clear();
}

std::size_t CTriggerMap::Count() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_entries.size();
}

std::vector<CNode*> CTriggerMap::NodesAt(int32_t frame) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<CNode*> nodes;
    const auto range = m_entries.equal_range(frame);
    for (auto it = range.first; it != range.second; ++it) {
        nodes.push_back(it->second);
    }
    return nodes;
}

std::size_t CTriggerMap::FireFrame(int32_t frame, const std::function<Step(CNode*)>& fire)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto range = m_entries.equal_range(frame);
    std::size_t count = 0;
    for (auto it = range.first; it != range.second; ++it) {
        ++count;
        if (fire(it->second) == Step::Stop) {
            break;
        }
    }
    m_entries.erase(frame);
    return count;
}

bool CTriggerMap::operator==(const CTriggerMap& other) const
{
    if (this == &other) {
        return true;
    }
    // Both locks, in address order, so that two threads comparing the same
    // pair the other way round cannot deadlock.
    std::scoped_lock guard(m_lock, other.m_lock);
    return m_entries == other.m_entries;
}
