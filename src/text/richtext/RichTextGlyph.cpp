#include "text/richtext/RichTextGlyph.h"

#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextRun.h"

CRichTextGlyph::CRichTextGlyph(uint32_t glyphId, int32_t charIndex) : m_glyphId(glyphId), m_charIndex(charIndex) {}

bool CRichTextGlyph::IsRightToLeft() const
{
    return m_run && m_run->IsRightToLeft();
}

bool CRichTextGlyph::IsRunReversed() const
{
    return m_run && (m_run->GetFlags() & kRunReversed) != 0;
}

bool CRichTextGlyph::IsRunStart() const
{
    return m_run && m_secondIndex == 0;
}

uint32_t CRichTextGlyph::PackedRef() const
{
    const uint32_t glyph = static_cast<uint32_t>(m_secondIndex) & 0x3FF;
    const uint32_t run = m_run ? static_cast<uint32_t>(m_run->GetIndex()) & 0x3FF : 0;
    const uint32_t line = (m_run && m_run->GetLine()) ? static_cast<uint32_t>(m_run->GetLine()->GetLineIndex()) & 0x3FF : 0;
    return 3u | (glyph << 2) | (run << 12) | (line << 22);
}
