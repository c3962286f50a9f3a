#pragma once

// CRichTextLine: one line of a laid-out paragraph: its characters (a range of
// the paragraph's), its runs in logical order with the order in which they
// are shown, and where it sits.
//
// Origin: the left end of the line's baseline in paragraph coordinates
// (pixels, y up, the paragraph's top-left corner at 0), alignment included.
// Offset: a displacement the owner adds; zero when made.

#include "text/richtext/DigitSubstitution.h"
#include "text/richtext/RichTextRun.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

class CRichTextChar;
class CRichTextGlyph;

class CRichTextLine
{
public:
    using Vec3 = std::array<double, 3>;

    CRichTextLine() = default;

    int32_t GetLineIndex() const { return m_lineIndex; }
    void SetLineIndex(int32_t index) { m_lineIndex = index; }
    int32_t GetFirstCharIndex() const { return m_firstChar; }
    int32_t GetCharCount() const { return m_charCount; }
    void SetCharRange(int32_t first, int32_t count)
    {
        m_firstChar = first;
        m_charCount = count;
    }
    // The line's first character (null for an empty line).
    CRichTextChar* GetFirstChar() const { return m_firstCharPtr; }
    void SetFirstChar(CRichTextChar* character) { m_firstCharPtr = character; }

    int32_t GetRunCount() const { return static_cast<int32_t>(m_runs.size()); }
    CRichTextRun* GetRun(int32_t i) { return (i >= 0 && i < GetRunCount()) ? &m_runs[i] : nullptr; }
    const CRichTextRun* GetRun(int32_t i) const { return (i >= 0 && i < GetRunCount()) ? &m_runs[i] : nullptr; }
    std::vector<CRichTextRun>& Runs() { return m_runs; }
    const std::vector<CRichTextRun>& Runs() const { return m_runs; }
    // Logical run indexes from left to right.
    const std::vector<int32_t>& GetVisualOrder() const { return m_visualOrder; }
    void SetVisualOrder(std::vector<int32_t> order) { m_visualOrder = std::move(order); }

    // The line's glyphs are the paragraph's glyphs [first, first + count).
    int32_t GetFirstGlyph() const { return m_firstGlyph; }
    int32_t GetGlyphCount() const { return m_glyphCount; }
    void SetGlyphRange(int32_t first, int32_t count)
    {
        m_firstGlyph = first;
        m_glyphCount = count;
    }

    const Vec3& GetOrigin() const { return m_origin; }
    void SetOrigin(const Vec3& origin) { m_origin = origin; }
    const Vec3& GetOffset() const { return m_offset; }
    void SetOffset(const Vec3& offset) { m_offset = offset; }

    // Width of the glyphs without trailing white space, and with it.
    double GetWidth() const { return m_width; }
    double GetFullWidth() const { return m_fullWidth; }
    void SetWidths(double width, double fullWidth)
    {
        m_width = width;
        m_fullWidth = fullWidth;
    }
    double GetAscent() const { return m_ascent; }
    double GetDescent() const { return m_descent; }
    // Baseline-to-baseline distance to the next line.
    double GetHeight() const { return m_height; }
    void SetVerticalMetrics(double ascent, double descent, double height)
    {
        m_ascent = ascent;
        m_descent = descent;
        m_height = height;
    }

    // The paragraph-wide scale and digit substitution the line was laid out with.
    double GetFontScale() const { return m_fontScale; }
    orvia::DigitSubstitution GetDigitSubstitution() const { return m_digits; }
    void SetScaleAndDigits(double scale, orvia::DigitSubstitution digits)
    {
        m_fontScale = scale;
        m_digits = digits;
    }

    // Enters (or with false removes) the glyph's character in the line's set
    // of clipped characters; line breaks (codes 13 and 2) are never entered.
    void SetClipped(const CRichTextGlyph& glyph, bool clipped);
    bool IsClipped(int32_t charIndex) const { return m_clipped.count(charIndex) != 0; }
    const std::set<int32_t>& GetClippedChars() const { return m_clipped; }

private:
    int32_t m_lineIndex = 0;
    int32_t m_firstChar = 0;
    int32_t m_charCount = 0;
    int32_t m_firstGlyph = 0;
    int32_t m_glyphCount = 0;
    CRichTextChar* m_firstCharPtr = nullptr;
    std::vector<CRichTextRun> m_runs;
    std::vector<int32_t> m_visualOrder;
    Vec3 m_origin{0.0, 0.0, 0.0};
    Vec3 m_offset{0.0, 0.0, 0.0};
    double m_width = 0.0;
    double m_fullWidth = 0.0;
    double m_ascent = 0.0;
    double m_descent = 0.0;
    double m_height = 0.0;
    double m_fontScale = 1.0;
    orvia::DigitSubstitution m_digits = orvia::DigitSubstitution::None;
    std::set<int32_t> m_clipped;
};
