#pragma once

// CRichTextRun: characters of one line shaped together: one font, one format,
// one script and one bidirectional level. Its glyphs are in visual order
// (left to right); a right-to-left run therefore holds them in reverse of
// the characters' order and carries the reversed bit (0x8000) in its flags.

#include "text/richtext/RichTextGlyph.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia { class FontFace; }

class CRichTextChar;
class CRichTextLine;
class CRichTextPara;

class CRichTextRun
{
public:
    // Flag bits: every cluster advances by the stored fixed advance; the
    // glyphs run against the characters' order.
    static constexpr uint16_t kFixedAdvance = 0x0002;
    static constexpr uint16_t kReversed = CRichTextGlyph::kRunReversed;

    CRichTextRun() = default;

    int32_t GetFirstChar() const { return m_firstChar; }
    int32_t GetCharCount() const { return m_charCount; }
    void SetCharRange(int32_t first, int32_t count)
    {
        m_firstChar = first;
        m_charCount = count;
    }
    // The character at `i` within the run (0 = the run's first in logical
    // order); null outside the run.
    CRichTextChar* GetCharAt(int32_t i) const;

    int32_t GetGlyphCount() const { return static_cast<int32_t>(m_glyphs.size()); }
    CRichTextGlyph* GetGlyph(int32_t i) { return (i >= 0 && i < GetGlyphCount()) ? &m_glyphs[i] : nullptr; }
    const CRichTextGlyph* GetGlyph(int32_t i) const
    {
        return (i >= 0 && i < GetGlyphCount()) ? &m_glyphs[i] : nullptr;
    }
    std::vector<CRichTextGlyph>& Glyphs() { return m_glyphs; }
    const std::vector<CRichTextGlyph>& Glyphs() const { return m_glyphs; }

    uint16_t GetFlags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    double GetFixedAdvance() const { return m_fixedAdvance; }
    void SetFixedAdvance(double advance) { m_fixedAdvance = advance; }

    uint8_t GetBidiLevel() const { return m_bidiLevel; }
    void SetBidiLevel(uint8_t level) { m_bidiLevel = level; }
    // The reading direction.
    bool IsRightToLeft() const { return (m_bidiLevel & 1) != 0; }

    // The OpenType script tag (HarfBuzz's script value).
    uint32_t GetScript() const { return m_script; }
    void SetScript(uint32_t script) { m_script = script; }
    uint16_t GetFormatIndex() const { return m_format; }
    void SetFormatIndex(uint16_t format) { m_format = format; }
    const std::shared_ptr<orvia::FontFace>& GetFont() const { return m_font; }
    void SetFont(std::shared_ptr<orvia::FontFace> font) { m_font = std::move(font); }
    // Pixels per em of the run's glyphs (format size times font scale).
    double GetPixelSize() const { return m_pixelSize; }
    void SetPixelSize(double size) { m_pixelSize = size; }

    // Sum of the glyph advances.
    double GetWidth() const { return m_width; }
    void SetWidth(double width) { m_width = width; }
    // Index of the run within its line (logical order).
    int32_t GetIndex() const { return m_index; }
    CRichTextLine* GetLine() const { return m_line; }
    CRichTextPara* GetPara() const { return m_para; }
    void Link(CRichTextPara* para, CRichTextLine* line, int32_t index)
    {
        m_para = para;
        m_line = line;
        m_index = index;
    }

private:
    int32_t m_firstChar = 0;
    int32_t m_charCount = 0;
    int32_t m_index = 0;
    uint16_t m_flags = 0;
    uint16_t m_format = 0;
    uint8_t m_bidiLevel = 0;
    uint32_t m_script = 0;
    double m_fixedAdvance = 0.0;
    double m_pixelSize = 0.0;
    double m_width = 0.0;
    std::shared_ptr<orvia::FontFace> m_font;
    std::vector<CRichTextGlyph> m_glyphs;
    CRichTextLine* m_line = nullptr;
    CRichTextPara* m_para = nullptr;
};
