#include "scene/animation/AttributeMap.h"

#include <new>

using orvia::attr::IsShared;
using orvia::attr::kSharedCount;

CAttributeMap::CAttributeMap()
{
    for (int32_t id = 0; id < kSharedCount; ++id) {
        m_shared[static_cast<std::size_t>(id)] = CAttribute(id);
    }
}

CAttribute* CAttributeMap::GetAttribute(int32_t id, bool create)
{
    if (IsShared(id)) {
        const auto slot = static_cast<std::size_t>(id);
        if (!m_present[slot]) {
            if (!create) {
                return nullptr;
            }
            m_present[slot] = true;
            m_shared[slot].SetValue(0.0);
            ++m_sharedCount;
        }
        return &m_shared[slot];
    }
    if (id < 0) {
        return nullptr;
    }
    auto it = m_others.find(id);
    if (it == m_others.end()) {
        if (!create) {
            return nullptr;
        }
        it = m_others.emplace(id, CAttribute(id)).first;
    }
    return &it->second;
}

const CAttribute* CAttributeMap::GetAttribute(int32_t id) const
{
    if (IsShared(id)) {
        const auto slot = static_cast<std::size_t>(id);
        return m_present[slot] ? &m_shared[slot] : nullptr;
    }
    const auto it = m_others.find(id);
    return it == m_others.end() ? nullptr : &it->second;
}

bool CAttributeMap::SetValue(int32_t id, double value)
{
    try {
        CAttribute* attribute = GetAttribute(id, true);
        if (!attribute) {
            return false;
        }
        attribute->SetValue(value);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CAttributeMap::Clear()
{
    m_present.fill(false);
    m_sharedCount = 0;
    m_others.clear();
}

int32_t CAttributeMap::GetNextId(int32_t id) const
{
    if (m_sharedCount != 0) {
        for (int32_t next = id < 0 ? 0 : id + 1; next < kSharedCount; ++next) {
            if (m_present[static_cast<std::size_t>(next)]) {
                return next;
            }
        }
    }
    const auto it = m_others.upper_bound(id);
    return it == m_others.end() ? -1 : it->first;
}

int32_t CAttributeMap::GetLastId() const
{
    if (!m_others.empty()) {
        return m_others.rbegin()->first;
    }
    for (int32_t id = kSharedCount - 1; id >= 0; --id) {
        if (m_present[static_cast<std::size_t>(id)]) {
            return id;
        }
    }
    return -1;
}
