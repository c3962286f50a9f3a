#include "text/rtf/RtfFontTable.h"

#include <cstring>

namespace orvia {

bool CRtfFontTable::Store(const RtfFontRecord& font)
{
    if (m_fonts.count(font.nFontNumber) != 0)
        return true;
    if (m_fonts.size() >= kMaxEntries)
        return false;
    m_fonts.emplace(font.nFontNumber, font);
    return true;
}

const RtfFontRecord* CRtfFontTable::Find(int32_t fontNumber) const
{
    const auto it = m_fonts.find(fontNumber);
    return it == m_fonts.end() ? nullptr : &it->second;
}

const RtfFontRecord* CRtfFontTable::FindByName(std::string_view faceName) const
{
    const RtfFontRecord* match = nullptr;
    for (const auto& [number, font] : m_fonts) {
        const char* face = font.format.lfFaceName;
        const std::string_view name(face, strnlen(face, sizeof font.format.lfFaceName));
        if (name == faceName)
            match = &font;
    }
    return match;
}

} // namespace orvia
