#include "text/rtf/RtfColorTable.h"

namespace orvia {

int32_t CRtfColorTable::Append(RtfColorRecord& entry)
{
    if (m_colours.size() >= kMaxEntries)
        return -1;
    entry.nIndex = static_cast<int32_t>(m_colours.size());
    m_colours[entry.nIndex] = entry;
    return entry.nIndex;
}

const RtfColorRecord* CRtfColorTable::Find(int32_t index) const
{
    const auto it = m_colours.find(index);
    return it == m_colours.end() ? nullptr : &it->second;
}

} // namespace orvia
