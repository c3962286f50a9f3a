#include "scene/node/TransformationSet.h"

#include <algorithm>

namespace orvia {

CTransformation* TransformationSet::Find(const QString& name) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = m_map.find(name);
    return it == m_map.end() ? nullptr : it->second;
}

CTransformation* TransformationSet::Put(const QString& name, CTransformation* transformation)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CTransformation*& slot = m_map[name];
    CTransformation* previous = slot;
    slot = transformation;
    return previous;
}

CTransformation* TransformationSet::Take(const QString& name)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = m_map.find(name);
    if (it == m_map.end()) {
        return nullptr;
    }
    CTransformation* taken = it->second;
    m_map.erase(it);
    return taken;
}

bool TransformationSet::Contains(const CTransformation* transformation) const
{
    if (!transformation) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (Active() == transformation) {
        return true;
    }
    return std::any_of(m_map.begin(), m_map.end(), [&](const auto& entry) { return entry.second == transformation; });
}

bool TransformationSet::NextName(QString& name) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (name.isEmpty()) {
        // An empty name starts the walk, so an entry stored under the empty
        // name cannot be walked to: it would start the walk again forever.
        auto first = m_map.begin();
        if (first != m_map.end() && first->first.isEmpty()) {
            ++first;
        }
        if (first == m_map.end()) {
            return false;
        }
        name = first->first;
        return true;
    }
    auto it = m_map.find(name);
    if (it == m_map.end() || ++it == m_map.end()) {
        return false;
    }
    name = it->first;
    return true;
}

std::size_t TransformationSet::Count() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_map.size();
}

std::vector<QString> TransformationSet::Names() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<QString> names;
    names.reserve(m_map.size());
    for (const auto& entry : m_map) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<CTransformation*> TransformationSet::Objects() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<CTransformation*> objects;
    objects.reserve(m_map.size());
    for (const auto& entry : m_map) {
        objects.push_back(entry.second);
    }
    return objects;
}

void TransformationSet::SetActive(CTransformation* transformation)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_active.store(transformation, std::memory_order_release);
}

std::vector<CTransformation*> TransformationSet::TakeAll()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<CTransformation*> objects;
    for (const auto& entry : m_map) {
        if (entry.second && std::find(objects.begin(), objects.end(), entry.second) == objects.end()) {
            objects.push_back(entry.second);
        }
    }
    // An active object outside the map is held all the same.
    CTransformation* active = Active();
    if (active && std::find(objects.begin(), objects.end(), active) == objects.end()) {
        objects.push_back(active);
    }
    m_map.clear();
    m_active.store(nullptr, std::memory_order_release);
    return objects;
}

} // namespace orvia
