#pragma once

// CTemplateGlyphMaker: the 3D template's maker of glyph characters, the
// rich text's IGlyphCharacterMaker while a template builds the nodes of its
// text (CRichTextPara::BuildGlyphCharacters asks it for every glyph without
// a node). It turns the rich text's request into the template's: a soft
// line break is made as a paragraph end with glyph id 2, a glyph of a run
// with bit 15 set takes creation flag 8, the space a wrap broke its line
// after gets no node. The canvas view makes the character when there is
// one (with its context current); otherwise the template's scene does.
// Each node it made is kept, in the order made, for the template to finish.

#include "text/ports/GlyphCharacterMaker.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class C3DTemplate;
class CFontData;
class CNode;
class CRichTextChar;
class CRichTextPara;

namespace orvia {

class ITemplateCanvasView;

class CTemplateGlyphMaker final : public IGlyphCharacterMaker
{
public:
    // `view` may be null (no canvas view: the scene makes the nodes).
    CTemplateGlyphMaker(C3DTemplate& owner, const CRichTextPara& text, ITemplateCanvasView* view);
    ~CTemplateGlyphMaker() override;
    CTemplateGlyphMaker(const CTemplateGlyphMaker&) = delete;
    CTemplateGlyphMaker& operator=(const CTemplateGlyphMaker&) = delete;

    CNode* MakeGlyphCharacter(const CRichTextGlyph& glyph, const GlyphCharacterRequest& request) override;

    // The nodes made, each with the character whose glyph it draws.
    const std::vector<std::pair<const CRichTextChar*, CNode*>>& Made() const { return m_made; }

private:
    // The font data of a character format, acquired once per build and
    // released with the maker (each character takes its own reference).
    CFontData* FontOf(const CRichTextChar& c);

    C3DTemplate& m_owner;
    const CRichTextPara& m_text;
    ITemplateCanvasView* m_view;   // not owned
    std::map<uint16_t, CFontData*> m_fonts;
    std::vector<std::pair<const CRichTextChar*, CNode*>> m_made;
};

} // namespace orvia
