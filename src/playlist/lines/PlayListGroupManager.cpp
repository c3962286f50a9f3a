#include "playlist/lines/PlayListGroupManager.h"

#include <cstdlib>

namespace orvia::playlist {

void CPlayListGroupManager::Reset(int32_t lineCount)
{
    m_block = Block{};
    for (int32_t line = 0; line < lineCount; ++line)
        m_block.groups.push_back(Group{line});
}

bool CPlayListGroupManager::FindLine(int32_t index, std::size_t* group, std::size_t* position) const
{
    for (std::size_t g = 0; g < m_block.groups.size(); ++g) {
        const Group& members = m_block.groups[g];
        for (std::size_t p = 0; p < members.size(); ++p) {
            if (members[p] == index) {
                *group = g;
                *position = p;
                return true;
            }
        }
    }
    *group = m_block.groups.size();
    *position = 0;
    return false;
}

void CPlayListGroupManager::InsertLine(int32_t index)
{
    std::size_t group = 0;
    std::size_t position = 0;
    const bool found = FindLine(index, &group, &position);
    std::size_t insertedGroup = group;
    std::size_t insertedPosition = 0;
    if (found && position > 0) {
        Group& members = m_block.groups[group];
        members.insert(members.begin() + static_cast<std::ptrdiff_t>(position), index);
        insertedPosition = position;
    } else {
        m_block.groups.insert(m_block.groups.begin() + static_cast<std::ptrdiff_t>(group), Group{index});
    }
    // Every element after the inserted one moves down a line.
    for (std::size_t g = insertedGroup; g < m_block.groups.size(); ++g) {
        Group& members = m_block.groups[g];
        for (std::size_t p = g == insertedGroup ? insertedPosition + 1 : 0; p < members.size(); ++p)
            ++members[p];
    }
}

void CPlayListGroupManager::Remove(std::size_t group, std::size_t position)
{
    Group& members = m_block.groups[group];
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(position));
    if (members.empty())
        m_block.groups.erase(m_block.groups.begin() + static_cast<std::ptrdiff_t>(group));
}

void CPlayListGroupManager::RemoveLine(int32_t index)
{
    std::size_t group = 0;
    std::size_t position = 0;
    if (FindLine(index, &group, &position))
        Remove(group, position);
    Renumber();
}

void CPlayListGroupManager::SplitLine(int32_t index)
{
    std::size_t group = 0;
    std::size_t position = 0;
    if (!FindLine(index, &group, &position) || m_block.groups[group].size() < 2)
        return;
    Remove(group, position);
    const std::size_t at = position == 0 ? group : group + 1;
    m_block.groups.insert(m_block.groups.begin() + static_cast<std::ptrdiff_t>(at), Group{index});
}

void CPlayListGroupManager::SetAnchor(int32_t index)
{
    SplitLine(index);
    m_block.anchor = index;
}

void CPlayListGroupManager::JoinAnchor(int32_t index)
{
    SplitLine(index);
    std::size_t group = 0;
    std::size_t position = 0;
    if (FindLine(index, &group, &position))
        Remove(group, position);
    std::size_t anchorGroup = 0;
    if (FindLine(m_block.anchor, &anchorGroup, &position))
        m_block.groups[anchorGroup].push_back(index);
    else
        m_block.groups.push_back(Group{index});
}

bool CPlayListGroupManager::GroupIndexOf(int32_t index, int32_t* groupNumber, bool* first) const
{
    std::size_t group = 0;
    std::size_t position = 0;
    if (!FindLine(index, &group, &position))
        return false;
    *groupNumber = static_cast<int32_t>(group);
    *first = position == 0;
    return true;
}

bool CPlayListGroupManager::IsGrouped(int32_t index) const
{
    std::size_t group = 0;
    std::size_t position = 0;
    return FindLine(index, &group, &position) && m_block.groups[group].size() > 1;
}

void CPlayListGroupManager::Renumber()
{
    int32_t next = 0;
    for (Group& members : m_block.groups) {
        for (int32_t& element : members)
            element = next++;
    }
}

std::string CPlayListGroupManager::StoredRecord()
{
    return "0\n";
}

void CPlayListGroupManager::Load(const std::vector<std::string>& lines)
{
    m_block = Block{};
    std::size_t next = 0;
    const auto read = [&](int32_t* value) {
        if (next >= lines.size())
            return false;
        *value = std::atoi(lines[next++].c_str());
        return true;
    };
    int32_t groups = 0;
    if (!read(&groups))
        return;
    for (int32_t g = 0; g < groups; ++g) {
        int32_t count = 0;
        if (!read(&count))
            return;
        for (int32_t e = 0; e < count; ++e) {
            int32_t index = 0;
            if (!read(&index))
                return;
            if (e == 0) {
                m_block.groups.push_back(Group{index});
                SetAnchor(index);
            } else {
                JoinAnchor(index);
            }
        }
    }
}

} // namespace orvia::playlist
