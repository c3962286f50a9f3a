#pragma once

// The colour table of the RTF reader: colour records by colour index. The
// index of a new entry is the number of entries already stored.

#include <cstddef>
#include <cstdint>
#include <map>

namespace orvia {

// One colour slot of the reader, and one colour-table entry. Colours are
// 0xAABBGGRR.
struct RtfColorRecord
{
    int32_t nIndex = 0;
    uint8_t bChanged = 0;  // the slot's colour differs from what the sink has
    uint32_t colour = 0;
};

class CRtfColorTable
{
public:
    // Entries a table holds at most; more is malformed input.
    static constexpr size_t kMaxEntries = 4096;

    // Stores a copy of `entry` under the next index, which it returns (and
    // writes into entry.nIndex); -1 when the table is full.
    int32_t Append(RtfColorRecord& entry);
    // The entry of a colour index, or null.
    const RtfColorRecord* Find(int32_t index) const;

    size_t Count() const { return m_colours.size(); }

private:
    std::map<int32_t, RtfColorRecord> m_colours;
};

} // namespace orvia
