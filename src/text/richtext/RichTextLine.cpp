#include "text/richtext/RichTextLine.h"

#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"

void CRichTextLine::SetClipped(const CRichTextGlyph& glyph, bool clipped)
{
    const CRichTextChar* character = glyph.GetChar();
    if (!character)
        return;
    if (!clipped) {
        m_clipped.erase(character->GetIndex());
        return;
    }
    if (!character->IsLineBreak())
        m_clipped.insert(character->GetIndex());
}
