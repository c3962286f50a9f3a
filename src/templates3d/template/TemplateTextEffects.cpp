// C3DTemplate: the advanced text effects in and out that the template keeps
// for its glyphs (the effect dialog applies them, the record stores them).

#include "templates3d/template/Template3D.h"

#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextRun.h"

#include <algorithm>

void C3DTemplate::SetTextEffects(const TextFXParams* in, const TextFXParams* out)
{
    const bool inCounts = in && in->bDefined != 0;
    const bool outCounts = out && out->bDefined != 0;
    if (!inCounts && !outCounts)
        return;
    if (in) {
        if (!m_pTextFXIn)
            m_pTextFXIn = std::make_unique<TextFXParams>(TextFXParams::Defaults());
        *m_pTextFXIn = *in;
    }
    if (out) {
        if (!m_pTextFXOut)
            m_pTextFXOut = std::make_unique<TextFXParams>(TextFXParams::Defaults());
        *m_pTextFXOut = *out;
    }
}

bool C3DTemplate::GetTextEffects(TextFXParams* in, TextFXParams* out, int32_t* present) const
{
    if (!in || !out)
        return false;
    if (present)
        *present = 1;
    if (m_pTextFXIn)
        *in = *m_pTextFXIn;
    if (m_pTextFXOut)
        *out = *m_pTextFXOut;
    return HasTextEffects();
}

void C3DTemplate::ClearTextEffects()
{
    m_pTextFXIn.reset();
    m_pTextFXOut.reset();
}

void C3DTemplate::CountTextEffectCharacters(int32_t* current, int32_t* longest, int32_t* lines) const
{
    if (!current || !longest || !lines)
        return;
    const CRichTextLine* previousLine = nullptr;
    bool first = true;
    const CNode* owner = GetOwnerNode();
    if (!owner)
        return;
    for (CNode* child = owner->GetNextChild(nullptr); child; child = owner->GetNextChild(child)) {
        const CPrimitive* primitive = child->GetPrimitive();
        if (!primitive || primitive->GetTypeId() != orvia::ptype::Character3D)
            continue;
        const auto& character = static_cast<const CCharacterPrimitive&>(*primitive);
        const CRichTextGlyph* glyph = character.GetGlyph();
        if (character.IsBlankGlyph() || !glyph)
            continue;
        const CRichTextLine* line = glyph->GetRun() ? glyph->GetRun()->GetLine() : nullptr;
        if (first || line != previousLine) {
            ++*lines;
            *current = 1;
            previousLine = line;
            first = false;
        } else {
            ++*current;
        }
        *longest = std::max(*longest, *current);
    }
}
