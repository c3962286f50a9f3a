#include "text/engine2d/LegacyRow.h"

#include <algorithm>

std::unique_ptr<CLegacyRow> CLegacyRow::Clone() const
{
    auto copy = std::make_unique<CLegacyRow>();
    copy->m_entries.reserve(m_entries.size());
    for (const CLegacyRowEntry& e : m_entries)
        copy->m_entries.push_back(e.Clone());
    for (const CLegacyRowEntry& e : m_underlines)
        copy->m_underlines.push_back(e.Clone());
    copy->m_dScaling = m_dScaling;
    copy->m_start = m_start;
    copy->m_nHeight = m_nHeight;
    copy->m_nAscent = m_nAscent;
    copy->m_fTextWidth = m_fTextWidth;
    copy->m_wChangeCount = m_wChangeCount;
    return copy;
}

CLegacyRowEntry& CLegacyRow::GetEntry(int32_t index)
{
    if (index < 0 || index >= EntryCount())
        throw std::out_of_range("row entry index");
    return m_entries[static_cast<size_t>(index)];
}

const CLegacyRowEntry& CLegacyRow::GetEntry(int32_t index) const
{
    return const_cast<CLegacyRow*>(this)->GetEntry(index);
}

CLegacyRowEntry* CLegacyRow::EntryAt(int32_t index)
{
    return index >= 0 && index < EntryCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

int32_t CLegacyRow::NonSpaceEntryCount() const
{
    return static_cast<int32_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const CLegacyRowEntry& e) {
        return e.GetCharacter() && !e.GetCharacter()->IsSpace();
    }));
}

void CLegacyRow::InsertEntry(int32_t index, CLegacyRowEntry entry)
{
    index = std::clamp(index, 0, EntryCount());
    m_entries.insert(m_entries.begin() + index, std::move(entry));
    Renumber();
}

bool CLegacyRow::DeleteRowEntry(int32_t index)
{
    if (index < 0 || index >= EntryCount())
        return false;
    m_entries.erase(m_entries.begin() + index);
    Renumber();
    return true;
}

int32_t CLegacyRow::BackSpaceRowEntry(int32_t count, int32_t position)
{
    int32_t removed = 0;
    position = std::min(position, EntryCount());
    while (removed < count && position > 0) {
        --position;
        m_entries.erase(m_entries.begin() + position);
        ++removed;
    }
    if (removed)
        Renumber();
    return removed;
}

int32_t CLegacyRow::HandleChar(std::unique_ptr<CMyCharObj> character, int32_t index, int32_t generation)
{
    index = std::clamp(index, 0, EntryCount());
    InsertEntry(index, CLegacyRowEntry(std::move(character), 0, generation));
    return index;
}

void CLegacyRow::EraseRow()
{
    m_entries.clear();
    m_underlines.clear();
    m_fTextWidth = 0.0f;
    RaiseChangeCount();
}

bool CLegacyRow::DeleteBlurEntry(int32_t index)
{
    CLegacyRowEntry* entry = EntryAt(index);
    if (!entry || !entry->GetCharacter() || !entry->GetCharacter()->GetBlurElement())
        return false;
    entry->GetCharacter()->SetBlurElement(nullptr);
    return true;
}

void CLegacyRow::SetUnderlineVisibleFlag()
{
    for (CLegacyRowEntry& e : m_underlines)
        e.SetFlags(0);
}

void CLegacyRow::BaselineAdjust(int32_t minimumHeight, int32_t minimumAscent)
{
    int32_t ascent = 0;
    int32_t descent = 0;
    bool any = false;
    for (const CLegacyRowEntry& e : m_entries) {
        if (const CMyCharObj* c = e.GetCharacter()) {
            ascent = std::max(ascent, c->GetMetrics().ascent);
            descent = std::max(descent, c->GetMetrics().descent);
            any = true;
        }
    }
    if (!any) {
        m_nHeight = minimumHeight;
        m_nAscent = minimumAscent;
        return;
    }
    m_nAscent = ascent;
    m_nHeight = ascent + descent;
}

void CLegacyRow::Renumber()
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].SetPosition(static_cast<int32_t>(i));
    RaiseChangeCount();
}
