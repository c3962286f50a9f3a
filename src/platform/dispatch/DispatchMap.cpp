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
