#pragma once

// The font table of the RTF reader: font records by font number, in number
// order. A record is a copy of the reader's character state when the entry
// ended.

#include "text/engine2d/EngineTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

namespace orvia {

// The reader's character state, and one font-table entry.
struct RtfFontRecord
{
    int32_t nFontNumber = 0;
    uint8_t bChanged = 0;       // the format differs from what the sink has
    LOGFONTA format{};
    int32_t nCodePage = 0;      // the font's code page; 0: none (the document's)
};

class CRtfFontTable
{
public:
    // Entries a table holds at most; more is malformed input.
    static constexpr size_t kMaxEntries = 4096;

    // Stores a copy of `font` under its number. A number defined twice keeps
    // its first entry (true). False only when the table is full.
    bool Store(const RtfFontRecord& font);
    // The entry of a font number, or null.
    const RtfFontRecord* Find(int32_t fontNumber) const;
    // The entry whose face name is exactly `faceName`; the last match (in
    // number order) counts. Null when none matches.
    const RtfFontRecord* FindByName(std::string_view faceName) const;

    size_t Count() const { return m_fonts.size(); }

private:
    std::map<int32_t, RtfFontRecord> m_fonts;
};

} // namespace orvia
