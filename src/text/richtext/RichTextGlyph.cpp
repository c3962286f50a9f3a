#include "text/richtext/RichTextGlyph.h"

#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/richtext/RichTextGlyphHolder.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextRun.h"

namespace {

// The glyph holder of a node's primitive when it is a 3D character.
orvia::IRichTextGlyphHolder* HolderOf(const CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (!primitive || primitive->GetTypeId() != orvia::ptype::Character3D)
        return nullptr;
    return dynamic_cast<orvia::IRichTextGlyphHolder*>(primitive);
}

} // namespace

CRichTextGlyph::CRichTextGlyph(uint32_t glyphId, int32_t charIndex) : m_glyphId(glyphId), m_charIndex(charIndex) {}

void CRichTextGlyph::SetNode(CNode* node)
{
    if (node != m_node) {
        if (orvia::IRichTextGlyphHolder* left = HolderOf(m_node))
            left->SetGlyph(nullptr);
    }
    m_node = node;
    if (orvia::IRichTextGlyphHolder* holder = HolderOf(node))
        holder->SetGlyph(this);
}

void CRichTextGlyph::TakeNodeOf(CRichTextGlyph& other, orvia::IRichTextGlyphHolder& holder)
{
    if (&other == this)
        return;
    CNode* node = other.m_node;
    other.m_node = nullptr;
    if (node != m_node) {
        if (orvia::IRichTextGlyphHolder* left = HolderOf(m_node))
            left->SetGlyph(nullptr);
    }
    m_node = node;
    holder.SetGlyph(this);
}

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
