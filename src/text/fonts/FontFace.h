#pragma once

// FontFace: one font file opened for shaping and rasterising.
//
// Shaping goes through a HarfBuzz font at the font's design units (scale =
// units per em), which is immutable once made and so shapes from any number
// of threads at once. Rasterising and outline reading go through the face's
// own FreeType library and face, which FreeType does not let two threads use
// at once: the face's lock serialises them.

#include "text/fonts/GlyphBitmap.h"
#include "text/fonts/GlyphOutline.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct hb_font_t;

namespace orvia {

class FontFace
{
public:
    // Opens face `index` of the file; null with the reason in *error.
    static std::shared_ptr<FontFace> Open(const std::string& path, int32_t index, uint16_t id,
                                          std::string* error = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The cache's number for this face; part of every glyph key.
    uint16_t Id() const { return m_id; }
    const std::string& Path() const { return m_path; }
    int32_t Index() const { return m_index; }
    const std::string& FamilyName() const { return m_family; }
    const std::string& StyleName() const { return m_style; }

    // Metrics in design units: ascender above the baseline (positive),
    // descender below it (positive), and the line gap.
    int32_t UnitsPerEm() const { return m_unitsPerEm; }
    int32_t Ascender() const { return m_ascender; }
    int32_t Descender() const { return m_descender; }
    int32_t LineGap() const { return m_lineGap; }
    // The widest advance of any glyph, in design units.
    int32_t MaxAdvance() const { return m_maxAdvance; }

    // The HarfBuzz font (scale = units per em). Owned by the face.
    hb_font_t* HbFont() const { return m_hbFont; }

    // The nominal glyph of a code point, 0 when the font has none.
    uint32_t GlyphForCodepoint(char32_t codepoint) const;
    bool HasCodepoint(char32_t codepoint) const { return GlyphForCodepoint(codepoint) != 0; }
    // The horizontal advance of a glyph in design units.
    int32_t GlyphAdvance(uint32_t glyph) const;
    uint32_t GlyphCount() const { return m_glyphCount; }

    // The glyph rasterised unhinted at `pixelSize26_6` pixels per em (26.6
    // fixed point); nullopt when the glyph id is out of range or FreeType fails.
    std::optional<GlyphBitmap> RenderGlyph(uint32_t glyph, int32_t pixelSize26_6) const;
    // The glyph's outline in design units; nullopt when the glyph id is out of
    // range or the glyph is a bitmap.
    std::optional<GlyphOutline> LoadOutline(uint32_t glyph) const;

private:
    struct FreeTypeState;

    FontFace(std::string path, int32_t index, uint16_t id);
    bool Load(std::string* error);

    std::string m_path;
    int32_t m_index = 0;
    uint16_t m_id = 0;
    std::string m_family;
    std::string m_style;
    int32_t m_unitsPerEm = 1000;
    int32_t m_ascender = 0;
    int32_t m_descender = 0;
    int32_t m_lineGap = 0;
    int32_t m_maxAdvance = 0;
    uint32_t m_glyphCount = 0;
    hb_font_t* m_hbFont = nullptr;
    // FreeType library and face, with the lock that serialises their use.
    std::unique_ptr<FreeTypeState> m_ft;
};

} // namespace orvia
