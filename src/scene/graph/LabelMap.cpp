#include "scene/graph/LabelMap.h"


namespace orvia {

bool LabelMap::Add(const std::string& label, CNode* node)
{
    if (label.empty() || !node) {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    CNode*& slot = m_entries[label];
    if (slot) {
        ForgetLabelOf(slot, label);
    }
    slot = node;
    m_labelsOf[node].push_back(label);
    return true;
}

void LabelMap::ForgetLabelOf(const CNode* node, const std::string& label)
{
    const auto it = m_labelsOf.find(node);
    if (it == m_labelsOf.end()) {
        return;
    }
    std::erase(it->second, label);
    if (it->second.empty()) {
        m_labelsOf.erase(it);
    }
}

std::size_t LabelMap::RemoveNode(const CNode* node)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_labelsOf.find(node);
    if (it == m_labelsOf.end()) {
        return 0;
    }
    for (const std::string& label : it->second) {
        m_entries.erase(label);
    }
    const std::size_t removed = it->second.size();
    m_labelsOf.erase(it);
    return removed;
}

CNode* LabelMap::Find(const std::string& label) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_entries.find(label);
    return it == m_entries.end() ? nullptr : it->second;
}

bool LabelMap::Has(const std::string& label) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.count(label) != 0;
}

bool LabelMap::RemoveLabel(const std::string& label)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_entries.find(label);
    if (it == m_entries.end()) {
        return false;
    }
    ForgetLabelOf(it->second, label);
    m_entries.erase(it);
    return true;
}

std::vector<std::pair<std::string, CNode*>> LabelMap::Entries() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_entries.begin(), m_entries.end()};
}

void LabelMap::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
    m_labelsOf.clear();
}

std::size_t LabelMap::Size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

} // namespace orvia
