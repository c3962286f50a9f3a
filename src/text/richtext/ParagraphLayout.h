#pragma once

// ParagraphLayout: lays one CRichTextPara out (CRichTextPara::Layout makes
// one per call). The steps, each a member below:
//   1. code points, bidirectional levels (BidiParagraph), scripts, fonts and
//      the digits to show, per UTF-16 unit;
//   2. break opportunities (after white space, around CJK characters);
//   3. items: ranges of one level, script, font and format, shaped with
//      HarfBuzz over the whole text (so that joining sees its neighbours);
//   4. lines: greedy breaking on the items' cluster advances;
//   5. per line: separators and trailing white space back to the paragraph
//      level, runs cut from the items (re-shaped where HarfBuzz marks the cut
//      unsafe or the level changed), runs reordered for display, glyphs
//      placed and the line aligned;
//   6. the paragraph's glyph index and the links between characters and glyphs.

#include <cstdint>
#include <memory>
#include <vector>

class CGlyphFontCache;
class CRichTextPara;
class CRichTextLine;
class CRichTextRun;
struct hb_buffer_t;

namespace orvia {

class BidiParagraph;
class FontFace;
struct CharFormat2A;

class ParagraphLayout
{
public:
    ParagraphLayout(CRichTextPara& para, CGlyphFontCache& cache, double maxWidth);
    ~ParagraphLayout();
    ParagraphLayout(const ParagraphLayout&) = delete;
    ParagraphLayout& operator=(const ParagraphLayout&) = delete;

    // False when no font could be opened.
    bool Run();

private:
    struct ShapedGlyph
    {
        uint32_t glyph = 0;
        int32_t cluster = 0;     // UTF-16 index of the cluster's first unit
        double advance = 0.0;
        double offsetX = 0.0;
        double offsetY = 0.0;
        bool unsafeToBreak = false;
    };

    struct Item
    {
        int32_t start = 0;
        int32_t end = 0;
        uint8_t level = 0;
        uint32_t script = 0;
        uint16_t format = 0;
        bool control = false;    // line breaks, controls, embedded objects: no glyphs
        std::shared_ptr<FontFace> font;
        double pixelSize = 0.0;
        std::vector<ShapedGlyph> glyphs;
    };

    struct LineRange
    {
        int32_t start = 0;
        int32_t end = 0;
    };

    bool IsControlUnit(int32_t i) const;
    // A line break that the paragraph gives a glyph (CRichTextPara::SetBreakGlyphs).
    bool BreakGetsGlyph(int32_t i) const;
    CRichTextRun MakeBreakRun(int32_t i) const;
    bool IsSpaceOrTab(int32_t i) const;
    void DecodeText();
    void ResolveBidi();
    void ResolveScripts();
    bool ChooseFonts();
    void SubstituteDigits();
    void FindBreakOpportunities();
    void BuildItems();
    std::vector<ShapedGlyph> Shape(int32_t start, int32_t end, uint8_t level, const Item& item);
    void ShapeItems();
    void BreakLines();
    void BuildLine(const LineRange& range, int32_t lineIndex);
    bool CanSlice(const Item& item, int32_t start, int32_t end) const;
    void AlignLines();
    void IndexGlyphs();

    double PixelSizeOf(uint16_t format) const;
    std::shared_ptr<FontFace> FontOfFormat(uint16_t format);

    CRichTextPara& m_para;
    CGlyphFontCache& m_cache;
    double m_maxWidth = 0.0;
    double m_scale = 1.0;
    uint8_t m_baseLevel = 0;
    int32_t m_count = 0;

    std::vector<char16_t> m_units;       // the stored text
    std::vector<char16_t> m_shapeUnits;  // the text as shaped (digits substituted, tabs as spaces)
    std::vector<char32_t> m_codepoints;  // per unit: its code point (both units of a pair)
    std::vector<bool> m_isTrail;         // second unit of a surrogate pair
    std::unique_ptr<BidiParagraph> m_bidi;   // over the code points, a pair's at its first unit
    std::vector<size_t> m_bidiIndex;         // per unit: its code point's position in m_bidi
    std::vector<uint8_t> m_levels;
    std::vector<uint32_t> m_scripts;
    std::vector<std::shared_ptr<FontFace>> m_fonts;
    std::vector<std::shared_ptr<FontFace>> m_formatFonts;   // per format index, made on demand
    std::vector<bool> m_formatFontTried;
    std::vector<bool> m_clusterStart;
    std::vector<bool> m_forcedBreakAfter;
    std::vector<double> m_advances;      // per unit: its cluster's advance (on the cluster's first unit)
    std::vector<int32_t> m_itemOfUnit;
    std::vector<Item> m_items;
    std::vector<LineRange> m_lineRanges;
    hb_buffer_t* m_buffer = nullptr;
};

} // namespace orvia
