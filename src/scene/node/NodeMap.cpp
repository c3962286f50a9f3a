#include "scene/node/NodeMap.h"

#include <iterator>

bool CNodeMap::Insert(int32_t id, CNode* node)
{
    if (m_entries.count(id) != 0 || (node && m_keys.count(node) != 0)) {
        return false;
    }
    m_entries.emplace(id, node);
    if (node) {
        m_keys.emplace(node, id);
    }
    return true;
}

bool CNodeMap::FillPlaceholder(int32_t id, CNode* node)
{
    const auto it = m_entries.find(id);
    if (it == m_entries.end() || it->second || !node || m_keys.count(node) != 0) {
        return false;
    }
    it->second = node;
    m_keys.emplace(node, id);
    return true;
}

bool CNodeMap::Erase(int32_t id)
{
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) {
        return false;
    }
    if (it->second) {
        m_keys.erase(it->second);
    }
    m_entries.erase(it);
    return true;
}

bool CNodeMap::EraseNode(const CNode* node)
{
    int32_t id = 0;
    return KeyOf(node, &id) && Erase(id);
}

void CNodeMap::Clear()
{
    m_entries.clear();
    m_keys.clear();
}

CNode* CNodeMap::Find(int32_t id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second;
}

bool CNodeMap::KeyOf(const CNode* node, int32_t* id) const
{
    const auto it = node ? m_keys.find(node) : m_keys.end();
    if (it == m_keys.end()) {
        return false;
    }
    *id = it->second;
    return true;
}

CNode* CNodeMap::Next(const CNode* after) const
{
    Entries::const_iterator it = m_entries.begin();
    if (after) {
        int32_t id = 0;
        if (!KeyOf(after, &id)) {
            return nullptr;
        }
        it = std::next(m_entries.find(id));
    }
    for (; it != m_entries.end(); ++it) {
        if (it->second) {
            return it->second;
        }
    }
    return nullptr;
}

CNode* CNodeMap::Prev(const CNode* before) const
{
    Entries::const_reverse_iterator it = m_entries.rbegin();
    if (before) {
        int32_t id = 0;
        if (!KeyOf(before, &id)) {
            return nullptr;
        }
        it = Entries::const_reverse_iterator(m_entries.find(id));
    }
    for (; it != m_entries.rend(); ++it) {
        if (it->second) {
            return it->second;
        }
    }
    return nullptr;
}

int32_t CNodeMap::NextId(int32_t id) const
{
    const auto it = m_entries.upper_bound(id);
    return it == m_entries.end() ? -1 : it->first;
}
