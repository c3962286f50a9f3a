#include "text/engine2d/elements/DioTlsData.h"

std::shared_ptr<CDioTlsData> CDioTlsData::WithRegion(int32_t region, const CDioTlsData& part) const
{
    // The template's placement (its kind-8 glyph) belongs to the window's
    // free text and stays; its rows and characters are replaced.
    auto ofRegion = [&](const Glyph& g) { return g.region == region && g.kind != orvia::engine2d::kElementRowBased; };
    auto merged = std::make_shared<CDioTlsData>(*this);
    std::erase_if(merged->m_glyphs, ofRegion);
    std::erase_if(merged->m_rows, [&](const Row& r) { return r.region == region; });
    for (const Glyph& g : part.m_glyphs) {
        if (ofRegion(g))
            merged->m_glyphs.push_back(g);
    }
    for (const Row& r : part.m_rows) {
        if (r.region == region)
            merged->m_rows.push_back(r);
    }
    if (part.m_fonts)
        merged->m_fonts = part.m_fonts;
    merged->m_nGeneration = std::max(m_nGeneration, part.m_nGeneration);
    return merged;
}

std::vector<const CDioTlsData::Glyph*> CDioTlsData::RegionGlyphs(int32_t region) const
{
    std::vector<const Glyph*> out;
    for (const Glyph& g : m_glyphs) {
        if (g.region == region)
            out.push_back(&g);
    }
    return out;
}

QString CDioTlsData::RegionText(int32_t region, char16_t separator) const
{
    QString text;
    bool first = true;
    int32_t lastRow = 0;
    int16_t lastLine = 0;
    for (const Glyph& g : m_glyphs) {
        if (g.region != region || g.kind != orvia::engine2d::kElementCharacter || (g.flags & kGlyphUnderline))
            continue;
        const bool newRow = region == 0 ? g.line != lastLine : g.row != lastRow;
        if (!first && newRow)
            text.append(QChar(separator));
        first = false;
        lastRow = g.row;
        lastLine = g.line;
        text.append(QString::fromUcs4(&g.code, 1));
    }
    return text;
}
