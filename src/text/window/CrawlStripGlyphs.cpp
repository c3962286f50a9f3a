#include "text/window/CrawlStripGlyphs.h"

#include "text/engine2d/elements/MyDisplayData.h"

#include <cstring>

void CCrawlStripGlyphs::Inputs::Take(const CMyCharObj& from, uint64_t generation)
{
    character = &from;
    code = from.Code();
    fontId = from.CALFontID();
    variant = from.FontVariant();
    fontCacheId = from.FontCacheID();
    x = from.GetX();
    y = from.GetY();
    width = from.Width();
    flags = from.Flags();
    metrics = from.GetMetrics();
    rowBox = from.RowBox();
    fontGeneration = generation;
}

bool CCrawlStripGlyphs::Inputs::Same(const Inputs& other) const
{
    const CMyCharObj::Metrics& a = metrics;
    const CMyCharObj::Metrics& b = other.metrics;
    const bool sameMetrics = a.advance == b.advance && a.glyphLeft == b.glyphLeft && a.glyphTop == b.glyphTop
                             && a.glyphWidth == b.glyphWidth && a.glyphHeight == b.glyphHeight
                             && a.ascent == b.ascent && a.descent == b.descent && a.faceId == b.faceId
                             && a.glyph == b.glyph && a.emPixels == b.emPixels && a.offsetX == b.offsetX
                             && a.offsetY == b.offsetY && a.level == b.level && a.xScale == b.xScale
                             && a.shaped == b.shaped;
    return sameMetrics && character == other.character && code == other.code && fontId == other.fontId
           && variant == other.variant && fontCacheId == other.fontCacheId && x == other.x && y == other.y
           && width == other.width && flags == other.flags && rowBox.left == other.rowBox.left
           && rowBox.top == other.rowBox.top && rowBox.right == other.rowBox.right
           && rowBox.bottom == other.rowBox.bottom && fontGeneration == other.fontGeneration;
}

void CCrawlStripGlyphs::Begin(CMyDisplayData& data, uint64_t pageLayout)
{
    // Another display data, or pages laid out anew: nothing kept holds.
    if (&data != m_data || pageLayout != m_pageLayout) {
        m_entries.clear();
        m_fonts.clear();
        m_data = &data;
        m_pageLayout = pageLayout;
    }
    ++m_walk;
    m_next = 0;
    m_relaidOut = false;
}

uint64_t CCrawlStripGlyphs::FontGeneration(uint16_t id)
{
    const auto current = [this, id](const LOGFONTA** font, const EFFPAR** effects) {
        const CMyFontEffect* entry = m_data->FontEntry(id);
        *font = entry ? &entry->m_font : &m_data->DefaultFont();
        *effects = entry ? &entry->m_effects : &m_data->DefaultEffects();
    };
    const LOGFONTA* font = nullptr;
    const EFFPAR* effects = nullptr;
    for (Font& kept : m_fonts) {
        if (kept.id != id)
            continue;
        if (kept.checkedInWalk != m_walk) {
            kept.checkedInWalk = m_walk;
            current(&font, &effects);
            if (std::memcmp(&kept.font, font, sizeof(LOGFONTA)) != 0 || !(kept.effects == *effects)) {
                kept.font = *font;
                kept.effects = *effects;
                kept.generation = m_nextGeneration++;
            }
        }
        return kept.generation;
    }
    current(&font, &effects);
    Font added;
    added.id = id;
    added.font = *font;
    added.effects = *effects;
    added.generation = m_nextGeneration++;
    added.checkedInWalk = m_walk;
    m_fonts.push_back(std::move(added));
    return m_fonts.back().generation;
}

const CCrawlStripGlyphs::Glyph* CCrawlStripGlyphs::FindKept(const CMyCharObj& character)
{
    m_pending.Take(character, FontGeneration(character.CALFontID()));
    const size_t index = m_next++;
    if (!m_relaidOut && index < m_entries.size() && m_entries[index].inputs.Same(m_pending))
        return &m_entries[index].glyph;
    return nullptr;
}

const CCrawlStripGlyphs::Glyph* CCrawlStripGlyphs::Keep(const Glyph& glyph)
{
    // A look-up that laid the pages out anew (a full cache forgets every
    // glyph) leaves the other kept records behind: the rest of the walk
    // looks up, and the next one starts over.
    if (glyph.pageLayout != m_pageLayout)
        m_relaidOut = true;
    const size_t index = m_next - 1;
    if (index >= m_entries.size())
        m_entries.resize(index + 1);
    m_entries[index] = Entry{m_pending, glyph};
    return &m_entries[index].glyph;
}
