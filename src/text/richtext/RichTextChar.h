#pragma once

// CRichTextChar: one UTF-16 code unit of a paragraph with what layout found
// for it. A character outside the Basic Multilingual Plane is two records
// (its surrogates); both point at the same glyphs.
//
// Codes with a meaning of their own: 13 ends the paragraph; 2 is a soft line
// break (kind text) or an embedded picture or movie (kinds 2 and 4).
//
// Glyph indexes are the paragraph's (see CRichTextPara::GetGlyph), -1 when the
// character has no glyph (line breaks, controls, embedded objects, or before
// layout). Layout fields are valid until the paragraph changes.

#include <array>
#include <cstdint>
#include <memory>

namespace orvia { class FontFace; }

class CRichTextChar
{
public:
    enum Kind : uint8_t { kText = 0, kPicture = 2, kMovie = 4 };

    // Logical attribute bits: a line may start at this character; the
    // character is white space.
    static constexpr uint8_t kSoftBreak = 0x1;
    static constexpr uint8_t kWhiteSpace = 0x2;

    // Clipped flags (set by the text windows when a character leaves the frame).
    static constexpr uint8_t kClippedHorizontally = 0x1;
    static constexpr uint8_t kClippedVertically = 0x2;

    static constexpr char16_t kParagraphEnd = 13;
    static constexpr char16_t kSoftLineBreak = 2;

    CRichTextChar(char16_t code, int32_t index, uint16_t formatIndex, uint8_t kind = kText);

    char16_t GetCode() const { return m_code; }
    void SetCode(char16_t code) { m_code = code; }
    // Position in the paragraph.
    int32_t GetIndex() const { return m_index; }
    void SetIndex(int32_t index) { m_index = index; }
    // Index of the line that holds the character; -1 before layout.
    int32_t GetLine() const { return m_line; }
    void SetLine(int32_t line) { m_line = line; }
    // Index into the paragraph's format table (CRichTextPara::GetCharFormat).
    uint16_t GetFormatIndex() const { return m_format; }
    void SetFormatIndex(uint16_t format) { m_format = format; }
    uint8_t GetKind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    // The input locale the character was typed with (0 when unknown).
    uint32_t GetKeyboardLayout() const { return m_keyboardLayout; }
    void SetKeyboardLayout(uint32_t layout) { m_keyboardLayout = layout; }

    // The font layout chose for the character (its format's font or a
    // fallback that has the character); null before layout.
    const std::shared_ptr<orvia::FontFace>& GetFont() const { return m_font; }
    void SetFont(std::shared_ptr<orvia::FontFace> font) { m_font = std::move(font); }

    int32_t GetFirstGlyph() const { return m_firstGlyph; }
    int32_t GetLastGlyph() const { return m_lastGlyph; }
    void SetGlyphs(int32_t first, int32_t last)
    {
        m_firstGlyph = first;
        m_lastGlyph = last;
    }

    // Five spacing values, made as 0, 0, 0, -1, -1; the last is the gap the
    // 3D text manager keeps after the character.
    static constexpr int kSpacingCount = 5;
    double GetSpacing(int i) const { return (i >= 0 && i < kSpacingCount) ? m_spacing[i] : 0.0; }
    void SetSpacing(int i, double value)
    {
        if (i >= 0 && i < kSpacingCount)
            m_spacing[i] = value;
    }
    double GetSpacingValue() const { return m_spacing[kSpacingCount - 1]; }

    uint8_t GetLogicalAttributes() const { return m_logical; }
    void SetLogicalAttributes(uint8_t bits) { m_logical = bits; }
    bool IsSoftBreak() const { return (m_logical & kSoftBreak) != 0; }
    bool IsWhiteSpace() const { return (m_logical & kWhiteSpace) != 0; }

    uint8_t GetBidiLevel() const { return m_bidiLevel; }
    void SetBidiLevel(uint8_t level) { m_bidiLevel = level; }
    bool IsRightToLeft() const { return (m_bidiLevel & 1) != 0; }

    uint8_t GetClipped() const { return m_clipped; }
    void SetClipped(uint8_t flags) { m_clipped = flags; }

    // The line-break test: paragraph end or soft break / embedded object.
    bool IsLineBreak() const { return m_code == kParagraphEnd || m_code == kSoftLineBreak; }
    // A line break or any other control character.
    bool IsBreakOrControl() const { return IsLineBreak() || m_code < 0x20 || (m_code >= 0x7F && m_code < 0xA0); }
    // An embedded picture or movie.
    bool IsEmbeddedObject() const { return m_kind == kPicture || m_kind == kMovie; }

private:
    char16_t m_code = 0;
    uint8_t m_kind = kText;
    uint8_t m_logical = 0;
    uint8_t m_bidiLevel = 0;
    uint8_t m_clipped = 0;
    uint16_t m_format = 0;
    int32_t m_index = 0;
    int32_t m_line = -1;
    uint32_t m_keyboardLayout = 0;
    int32_t m_firstGlyph = -1;
    int32_t m_lastGlyph = -1;
    std::array<double, kSpacingCount> m_spacing{0.0, 0.0, 0.0, -1.0, -1.0};
    std::shared_ptr<orvia::FontFace> m_font;
};
