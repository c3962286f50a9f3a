#include "scene/graph/NodeVector.h"

#include <iterator>

namespace orvia {

bool NodeVector::Append(CNode* node)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!node || m_positions.count(node) != 0) {
        return false;
    }
    m_positions.emplace(node, m_order.insert(m_order.end(), node));
    return true;
}

bool NodeVector::Remove(const CNode* node)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_positions.find(node);
    if (it == m_positions.end()) {
        return false;
    }
    m_order.erase(it->second);
    m_positions.erase(it);
    return true;
}

void NodeVector::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_order.clear();
    m_positions.clear();
}

bool NodeVector::Contains(const CNode* node) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_positions.count(node) != 0;
}

std::size_t NodeVector::Size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_order.size();
}

CNode* NodeVector::Next(const CNode* node) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!node) {
        return m_order.empty() ? nullptr : m_order.front();
    }
    const auto it = m_positions.find(node);
    if (it == m_positions.end()) {
        return nullptr;
    }
    const auto next = std::next(it->second);
    return next == m_order.end() ? nullptr : *next;
}

CNode* NodeVector::Prev(const CNode* node) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!node) {
        return m_order.empty() ? nullptr : m_order.back();
    }
    const auto it = m_positions.find(node);
    if (it == m_positions.end() || it->second == m_order.begin()) {
        return nullptr;
    }
    return *std::prev(it->second);
}

} // namespace orvia
