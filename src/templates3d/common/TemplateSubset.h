#pragma once

// C3DTemplateSubset: a 3D template's working list of rich-text glyphs (a
// line, or the part of a line that one layout step handles), in the order
// the caller appended them (reading order along a line). It neither owns nor
// locks anything: it lives on the stack or inside one layout step. Its
// owner, given at construction, answers the settings that measuring and
// moving the glyphs read.

#include <cstddef>
#include <cstdint>
#include <vector>

class C3DTemplate;
class CRichTextGlyph;
class CRichTextRun;

class C3DTemplateSubset : private std::vector<CRichTextGlyph*>
{
public:
    explicit C3DTemplateSubset(C3DTemplate* owner) : m_owner(owner) {}
    virtual ~C3DTemplateSubset() = default;

    C3DTemplate* GetOwner() const { return m_owner; }
    // Appends a glyph; false (nothing appended) for null.
    bool Add(CRichTextGlyph* glyph);
    bool Clear();
    // Cuts the subset from the first cell holding the glyph on; false (the
    // subset unchanged) when the glyph is not in it.
    bool TruncateAt(const CRichTextGlyph* glyph);
    // Cuts from the first glyph of the run on; null glyphs are passed over.
    bool TruncateAtRun(const CRichTextRun* run);

    // ---- filling from the owner's text (TemplateSubsetJustify.cpp) ----
    // Appends every glyph of a line (its runs in logical order); false for a
    // missing line or text, or when a glyph cell was null.
    bool AddLine(int32_t line);
    // Lines first to last (-1: the text's last line).
    bool AddLines(int32_t first, int32_t last);
    // Every line that holds a character.
    bool AddAllLines();

    // ---- justification (TemplateSubsetJustify.cpp) ----
    // The offset that puts the glyphs where the owner's horizontal
    // justification wants them (left: minus the smallest X, centre: minus the
    // middle, right: minus the largest X; along Y for vertical text); false
    // (nothing written) when nothing was measured or the value is not 1 to 3.
    bool GetJustifyOffset(bool deferred, double* offsetX, double* offsetY) const;
    // Applies that offset: deferred, to the layout positions only; otherwise
    // to the glyphs and their nodes.
    bool Justify(bool deferred, double* offsetX = nullptr, double* offsetY = nullptr);

    // ---- geometry (TemplateSubsetGeometry.cpp) ----
    // The box the glyphs cover (true when a glyph with a character was
    // measured; an empty subset leaves the outputs untouched). With
    // `modelPositions` the glyphs' layout positions, else their nodes'; the
    // first-line rule measures from the baseline under first-line vertical
    // justification; the trailing-newline rule lets the text's closing
    // paragraph break reach down by its font's depth.
    bool CalculateExtents(double* minX, double* maxX, double* minY, double* maxY, bool modelPositions,
                          bool firstLineRule, bool trailingNewlineRule) const;
    // Adds the non-zero deltas to every glyph's layout position; false (no
    // change) when all three are 0.
    bool OffsetPositions(double dx, double dy, double dz);
    // Layout positions and nodes move together; with `moveOffsets` the first
    // glyph's offset moves by all three, the others' across the writing axis
    // and in depth only.
    bool MoveBy(double dx, double dy, double dz, bool moveOffsets);
    // Each glyph's layout X (Y) becomes its node's position in every transformation.
    void CommitX();
    void CommitY();

    // ---- texture tiling (TemplateSubsetTiling.cpp) ----
    // The glyphs of character `index`, in their chain; false when none.
    bool AddCharGlyphs(int32_t index);
    // The glyphs of the characters [first, end).
    bool AddChars(int32_t first, int32_t end);
    // Gives the characters of the owner's text texture transforms by a
    // tiling mode (C3DTemplate::kTiling...), the selection modes over
    // [first, end); the subset is used and left empty.
    void ApplyTiling(int32_t mode, int32_t first, int32_t end);
    // Every character of the subset (with a node state at its start frame)
    // takes the transform that spans the texture over the rectangle x, y,
    // width, height (world units); a rectangle without size spans nothing.
    void SpanTexture(double x, double y, double width, double height);
    // Every character of the subset shows the whole texture; with
    // `edgeStrip` one with an edge strip maps the strip within its own box.
    void ResetTexture(bool edgeStrip);

    using std::vector<CRichTextGlyph*>::begin;
    using std::vector<CRichTextGlyph*>::end;
    using std::vector<CRichTextGlyph*>::size;
    using std::vector<CRichTextGlyph*>::empty;
    using std::vector<CRichTextGlyph*>::front;
    using std::vector<CRichTextGlyph*>::back;

private:
    // One group's rectangle spanned (the whole block with the text's
    // closing break reaching down).
    void SpanGroup(bool wholeBlock);
    // Each word, line or line part of [first, end) spanned on its own.
    void SpanWords(int32_t first, int32_t end);
    void SpanLines(int32_t first, int32_t end, bool wholeLines);

    C3DTemplate* m_owner;   // not owned
};
