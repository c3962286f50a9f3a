#pragma once

// CRichTextGlyph: one shaped glyph of a laid-out paragraph.
//
// Position: where layout put the glyph's origin on its line (paragraph
// coordinates, pixels at the paragraph's font scale, y up, the paragraph's
// top-left corner at 0). Offset: a displacement the owner adds (effects,
// animation); layout sets it to zero. Advance and shaping offsets come from
// HarfBuzz.
//
// The run and character pointers belong to the paragraph and stay valid until
// it is laid out again or changed.

#include <array>
#include <cstdint>

class CNode;
class CRichTextChar;
class CRichTextRun;
namespace orvia {
class IRichTextGlyphHolder;
}

class CRichTextGlyph
{
public:
    using Vec3 = std::array<double, 3>;

    // Bit of the run's flag word that marks a reversed (right-to-left) run.
    static constexpr uint16_t kRunReversed = 0x8000;

    CRichTextGlyph() = default;
    CRichTextGlyph(uint32_t glyphId, int32_t charIndex);

    uint32_t GetGlyphId() const { return m_glyphId; }
    // The glyph's index within its run.
    int32_t GetSecondIndex() const { return m_secondIndex; }
    void SetSecondIndex(int32_t index) { m_secondIndex = index; }
    // Index of the first character of the glyph's cluster.
    int32_t GetCharIndex() const { return m_charIndex; }

    CRichTextChar* GetChar() const { return m_char; }
    CRichTextRun* GetRun() const { return m_run; }
    void Link(CRichTextRun* run, CRichTextChar* character)
    {
        m_run = run;
        m_char = character;
    }

    const Vec3& GetPosition() const { return m_position; }
    void SetPosition(const Vec3& position) { m_position = position; }
    const Vec3& GetOffset() const { return m_offset; }
    void SetOffset(const Vec3& offset) { m_offset = offset; }

    // Shaping results in layout units.
    double GetAdvance() const { return m_advance; }
    double GetShapeOffsetX() const { return m_shapeOffsetX; }
    double GetShapeOffsetY() const { return m_shapeOffsetY; }
    void SetMetrics(double advance, double offsetX, double offsetY)
    {
        m_advance = advance;
        m_shapeOffsetX = offsetX;
        m_shapeOffsetY = offsetY;
    }

    // The node that draws this glyph (a 3D character), or null. Setting it
    // tells the 3D character of the new node (IRichTextGlyphHolder) that it
    // draws this glyph, and the one of the node left that it draws none.
    CNode* GetNode() const { return m_node; }
    void SetNode(CNode* node);
    // Takes over the node of `other`, whose 3D character `holder` draws
    // `other` now: the other glyph is left without a node and the character
    // is told once that it draws this glyph (what SetNode does when the node
    // changes hands, without the back-and-forth between the two glyphs).
    void TakeNodeOf(CRichTextGlyph& other, orvia::IRichTextGlyphHolder& holder);

    // The first glyph of its character's cluster in logical order.
    bool IsLeadGlyph() const { return m_lead; }
    void SetLeadGlyph(bool lead) { m_lead = lead; }
    // Visual attributes: first glyph of a cluster, and a mark glyph.
    bool IsClusterStart() const { return m_clusterStart; }
    bool IsDiacritic() const { return m_diacritic; }
    void SetVisualAttributes(bool clusterStart, bool diacritic)
    {
        m_clusterStart = clusterStart;
        m_diacritic = diacritic;
    }

    // The next glyph of the same character in logical order, -1 at the last
    // (paragraph glyph index).
    int32_t GetNextGlyph() const { return m_nextGlyph; }
    void SetNextGlyph(int32_t glyph) { m_nextGlyph = glyph; }

    // Two independent hide states (the owner's and an effect's).
    bool IsHidden() const { return m_hidden[0] || m_hidden[1]; }
    void SetHidden(int which, bool hidden)
    {
        if (which == 0 || which == 1)
            m_hidden[which] = hidden;
    }

    // Reading direction of the glyph's run; false without a run.
    bool IsRightToLeft() const;
    // Bit 15 of the run's flag word; false without a run.
    bool IsRunReversed() const;
    // Whether the glyph is the first of its run; false without a run.
    bool IsRunStart() const;
    // Glyph, run and line index packed into one word: bits 0-1 = 3, bits
    // 2-11 the glyph's index in its run, bits 12-21 the run's index in its
    // line, bits 22-31 the line's index (each kept to its 10 bits).
    uint32_t PackedRef() const;

private:
    uint32_t m_glyphId = 0;
    int32_t m_secondIndex = 0;
    int32_t m_charIndex = 0;
    int32_t m_nextGlyph = -1;
    CRichTextRun* m_run = nullptr;
    CRichTextChar* m_char = nullptr;
    CNode* m_node = nullptr;
    Vec3 m_position{0.0, 0.0, 0.0};
    Vec3 m_offset{0.0, 0.0, 0.0};
    double m_advance = 0.0;
    double m_shapeOffsetX = 0.0;
    double m_shapeOffsetY = 0.0;
    bool m_lead = false;
    bool m_clusterStart = false;
    bool m_diacritic = false;
    bool m_hidden[2] = {false, false};
};
