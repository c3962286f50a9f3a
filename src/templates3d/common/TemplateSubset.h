#pragma once

// C3DTemplateSubset: a 3D template's working list of rich-text glyphs (a
// line, or the part of a line that one layout step handles), in the order
// the caller appended them (reading order along a line). It neither owns nor
// locks anything: it lives on the stack or inside one layout step. Its
// owner, given at construction, answers the settings that measuring and
// moving the glyphs read.

#include <cstddef>
#include <list>

class C3DTemplate;
class CRichTextGlyph;
class CRichTextRun;

class C3DTemplateSubset : private std::list<CRichTextGlyph*>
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

    using std::list<CRichTextGlyph*>::begin;
    using std::list<CRichTextGlyph*>::end;
    using std::list<CRichTextGlyph*>::size;
    using std::list<CRichTextGlyph*>::empty;
    using std::list<CRichTextGlyph*>::front;
    using std::list<CRichTextGlyph*>::back;

private:
    C3DTemplate* m_owner;   // not owned
};
