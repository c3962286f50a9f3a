#include "platform/dispatch/DispatchMap.h"

namespace orvia {

CDispatchMap& CDispatchMap::Add(DispatchMember member)
{
    m_members.push_back(std::move(member));
    return *this;
}

CDispatchMap& CDispatchMap::SetDefaultMember(const QString& name)
{
    m_default = FindName(name);
    return *this;
}

CDispatchMap& CDispatchMap::SetEnumeration(const QString& countName, const QString& itemName)
{
    m_countMember = FindName(countName);
    m_itemMember = FindName(itemName);
    return *this;
}

bool CDispatchMap::FindEnumeration(DISPID* countId, DISPID* itemId) const
{
    uint16_t steps = 0;
    for (const CDispatchMap* map = this; map; map = map->m_base, ++steps) {
        if (map->m_countMember == DISPID_UNKNOWN || map->m_itemMember == DISPID_UNKNOWN)
            continue;
        // The ids were taken from that table: add the steps between it and this one.
        *countId = MakeDispId(static_cast<uint16_t>(DispIdSteps(map->m_countMember) + steps),
                              static_cast<uint16_t>(DispIdPosition(map->m_countMember)));
        *itemId = MakeDispId(static_cast<uint16_t>(DispIdSteps(map->m_itemMember) + steps),
                             static_cast<uint16_t>(DispIdPosition(map->m_itemMember)));
        return true;
    }
    return false;
}

DISPID CDispatchMap::FindName(const QString& name) const
{
    uint16_t steps = 0;
    for (const CDispatchMap* map = this; map; map = map->m_base, ++steps) {
        for (size_t i = 0; i < map->m_members.size(); ++i) {
            if (map->m_members[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return MakeDispId(steps, static_cast<uint16_t>(i));
        }
    }
    return DISPID_UNKNOWN;
}

const DispatchMember* CDispatchMap::FindId(DISPID id) const
{
    if (id == DISPID_VALUE) {
        for (const CDispatchMap* map = this; map; map = map->m_base) {
            if (map->m_default != DISPID_UNKNOWN)
                return map->FindId(map->m_default);
        }
        return nullptr;
    }
    const int position = DispIdPosition(id);
    if (position < 0)
        return nullptr;
    const CDispatchMap* map = this;
    for (uint16_t steps = DispIdSteps(id); map && steps > 0; --steps)
        map = map->m_base;
    if (!map || static_cast<size_t>(position) >= map->m_members.size())
        return nullptr;
    return &map->m_members[static_cast<size_t>(position)];
}

} // namespace orvia
