#pragma once

// IRichTextGlyphHolder: a primitive that draws one glyph of a rich text (the
// 3D character). A glyph given a node tells the node's primitive, when it is
// a 3D character holding this interface, which glyph it draws now, and tells
// the primitive of the node it leaves that it draws none.

class CRichTextGlyph;

namespace orvia {

class IRichTextGlyphHolder
{
public:
    virtual ~IRichTextGlyphHolder() = default;
    // The glyph the primitive draws (null: none).
    virtual void SetGlyph(CRichTextGlyph* glyph) = 0;
};

} // namespace orvia
