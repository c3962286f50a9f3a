#pragma once

// CDioTlsData: display data: what the drawing thread needs of a window's text,
// as one immutable snapshot: every element that is drawn (glyph placements,
// embedded objects, template placements) with its colour and metrics, the
// rows, and the font and effect table. The editing side builds a snapshot
// (CMyDisplayData::NewTlsData, CLegacyRowBased::NewTlsData) and hands it over
// by an atomic exchange of a shared pointer (CMyDisplayData::SetTlsData,
// CLegacyRowBased::SetTLSUpdate); the drawing thread loads the pointer and
// keeps its own reference while it draws, so the editing side never waits for
// it and never frees data that is being drawn.
//
// Coordinates are the engine window's client pixels. A glyph's x is kept as
// the layout gives it; template rows are drawn scaled horizontally by `scale`
// about the window's origin.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/elements/MyFontEffect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDioTlsData
{
public:
    enum GlyphFlag : uint8_t {
        kGlyphMask = 0x01,        // drawn as a matte
        kGlyphUnderline = 0x02,   // an underline entry of a template row
        kGlyphOwnNode = 0x04,     // drawn by its own scene node, not by the window
    };

    // One drawn element.
    struct Glyph
    {
        uint8_t kind = 0;          // element kind
        uint8_t flags = 0;         // GlyphFlag
        uint16_t fontId = 0xFFFF;  // key in the font table (characters)
        uint16_t key = 0xFFFF;     // embedded object key / rotation key
        int16_t line = 0;          // free-text row key (0 in templates)
        int32_t region = 0;        // 0 free text, n template region n
        int32_t row = -1;          // row index inside a template
        char32_t code = 0;
        int32_t x = 0;             // cell top left and size
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t ascent = 0;        // baseline below the cell top
        float scale = 1.0f;        // row scaling (templates)
        float advance = 0.0f;
        int32_t glyphLeft = 0;     // glyph box from the pen, y up from the baseline
        int32_t glyphTop = 0;
        int32_t glyphWidth = 0;
        int32_t glyphHeight = 0;
        int32_t faceId = -1;       // -1: nothing to draw
        uint32_t glyphIndex = 0;
        float emPixels = 0.0f;
        uint32_t color = 0;        // face colour with alpha in the high byte
        float xScale = 1.0f;       // horizontal stretch of the font (width and aspect)
        orvia::engine2d::Rect32 rowBox;   // the box of its row (CMyCharObj::RowBox)
    };

    // One row (free text: region 0, keyed; templates: region n, indexed).
    struct Row
    {
        int32_t region = 0;
        uint16_t key = 0;
        int32_t index = 0;
        int32_t top = 0;
        int32_t height = 0;
        int32_t ascent = 0;
        float scale = 1.0f;
    };

    using FontTable = std::map<uint16_t, CMyFontEffect>;

    uint64_t m_nGeneration = 0;
    int32_t m_nRegion = -1;        // the region this data stands for; -1 the whole window
    orvia::engine2d::Rect32 m_rcDisplay;
    int32_t m_nBackgroundMode = 0;
    std::vector<Glyph> m_glyphs;   // region by region, each in drawing order
    std::vector<Row> m_rows;
    std::shared_ptr<const FontTable> m_fonts;

    // Drops a reference (the data goes when the last holder lets go).
    static void Release(std::shared_ptr<const CDioTlsData>& data) { data.reset(); }

    // A copy whose rows and character glyphs of `region` are those of `part`
    // (the template's placement glyph stays).
    std::shared_ptr<CDioTlsData> WithRegion(int32_t region, const CDioTlsData& part) const;
    // The glyphs of one region.
    std::vector<const Glyph*> RegionGlyphs(int32_t region) const;
    // The text of one region's character glyphs, rows separated by `separator`.
    QString RegionText(int32_t region, char16_t separator = u'\r') const;
};
