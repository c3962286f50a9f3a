#pragma once

// CAttributeMap: the attributes of one animation state, by id. The 54 shared
// attributes live in a table made with the map, so evaluating a node never
// allocates for them; other ids (primitive, per-surface and effect
// attributes) go into an ordered map on first use. Negative ids are not
// attributes: the map never holds one. Attribute pointers stay valid until
// the map is cleared or destroyed.

#include "scene/animation/Attribute.h"
#include "scene/animation/AttributeIds.h"

#include <array>
#include <cstdint>
#include <map>

class CAttributeMap
{
public:
    CAttributeMap();
    CAttributeMap(const CAttributeMap& other) = default;
    CAttributeMap& operator=(const CAttributeMap& other) = default;

    // The attribute of that id; with `create` a missing one is made (value
    // 0.0), without it a missing one gives null (as does a negative id).
    CAttribute* GetAttribute(int32_t id, bool create);
    const CAttribute* GetAttribute(int32_t id) const;
    bool HasAttribute(int32_t id) const { return GetAttribute(id) != nullptr; }
    // Stores a value, making the attribute when it is missing. False only
    // when no entry can be made (a negative id, or out of memory).
    bool SetValue(int32_t id, double value);
    void Clear();
    bool IsEmpty() const { return m_sharedCount == 0 && m_others.empty(); }
    std::size_t GetCount() const { return m_sharedCount + m_others.size(); }

    // The next id held after `id` in ascending order (the first for any id
    // below the smallest, e.g. -1); -1 after the last.
    int32_t GetNextId(int32_t id) const;
    // The highest id held, -1 when empty.
    int32_t GetLastId() const;

private:
    std::array<CAttribute, orvia::attr::kSharedCount> m_shared;
    std::array<bool, orvia::attr::kSharedCount> m_present{};
    std::size_t m_sharedCount = 0;
    std::map<int32_t, CAttribute> m_others;
};
