// CLegacyRowBased: the entries an erase took out of the rows, kept by the
// erase generation that took them, with the row, index and position each
// had, until the erase is taken back.

#include "text/engine2d/templates/LegacyRowBased.h"

#include <algorithm>

int32_t CLegacyRowBased::EraseRowEntries(int32_t row, int32_t generation)
{
    CLegacyRow* target = GetRow(row);
    if (!target)
        return 0;
    std::vector<CLegacyRowEntry>& entries = target->Entries();
    const int32_t count = target->EntryCount();
    for (int32_t i = 0; i < count; ++i)
        m_kept.push_back({std::move(entries[static_cast<size_t>(i)]), generation, row, i});
    target->EraseRow();
    return count;
}

int32_t CLegacyRowBased::EraseRowEntriesAt(int32_t row, int32_t generation, const std::vector<int32_t>& indices)
{
    CLegacyRow* target = GetRow(row);
    if (!target)
        return 0;
    // From the last index back, so that the earlier ones stay where they
    // are; filed in ascending order again.
    std::vector<KeptEntry> taken;
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        const int32_t index = *it;
        CLegacyRowEntry* entry = target->EntryAt(index);
        if (!entry)
            continue;
        taken.push_back({std::move(*entry), generation, row, index});
        target->DeleteRowEntry(index);
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        m_kept.push_back(std::move(*it));
    if (!taken.empty())
        target->UnderlineEntries().clear();
    return static_cast<int32_t>(taken.size());
}

void CLegacyRowBased::KeptRowEntries(int32_t row, int32_t generation, std::vector<int32_t>& positions,
                                     std::vector<int32_t>& indices) const
{
    positions.clear();
    indices.clear();
    for (const KeptEntry& kept : m_kept) {
        if (kept.row != row || kept.generation != generation)
            continue;
        positions.push_back(kept.entry.Position());
        indices.push_back(kept.index);
    }
}

int32_t CLegacyRowBased::RestoreRowEntries(int32_t row, int32_t generation, const std::vector<int32_t>& positions,
                                           const std::vector<int32_t>& indices)
{
    std::vector<KeptEntry> back;
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->row == row && it->generation == generation) {
            back.push_back(std::move(*it));
            it = m_kept.erase(it);
        } else {
            ++it;
        }
    }
    if (back.empty() || row < 0 || row >= kMaxRows)
        return 0;
    while (RowCount() <= row)
        m_rows.push_back(std::make_unique<CLegacyRow>());
    CLegacyRow& target = *m_rows[static_cast<size_t>(row)];
    size_t n = 0;
    for (KeptEntry& kept : back) {
        const bool recorded = n < positions.size() && n < indices.size();
        const int32_t index = recorded ? indices[n] : target.EntryCount();
        kept.entry.SetPosition(recorded ? positions[n] : index);
        ++n;
        // The row numbers its entries by their places again.
        target.InsertEntry(index, std::move(kept.entry));
    }
    target.UnderlineEntries().clear();
    m_bChanged = true;
    return static_cast<int32_t>(back.size());
}

void CLegacyRowBased::MoveKeptEntriesTo(CLegacyRowBased& other)
{
    if (&other == this)
        return;
    for (KeptEntry& kept : m_kept)
        other.m_kept.push_back(std::move(kept));
    m_kept.clear();
}
