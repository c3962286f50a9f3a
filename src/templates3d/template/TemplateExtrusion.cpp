// C3DTemplate: how the text's glyphs are extruded and bevelled, as a font
// of 3D text carries it: kept by the template's format character, given to
// the glyphs of a range of the text (built again) and taken by every new
// glyph.

#include "templates3d/template/Template3D.h"

#include "core/types/TextObject.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kEveryExtrusionSetting = C3DTemplate::kExtrudeDepth | C3DTemplate::kExtrudeBevelDepth |
                                   C3DTemplate::kExtrudeSmoothness | C3DTemplate::kExtrudeBevelType |
                                   C3DTemplate::kExtrudeBevelMode;

// The settings `mask` names, on one text object; true when any changed. A
// value the object refuses leaves its own.
bool SetTemplateExtrusionOn(CTextObject& object, const C3DTemplate::Extrusion& e, uint32_t mask)
{
    bool changed = false;
    if ((mask & C3DTemplate::kExtrudeDepth) && std::isfinite(e.depth) && e.depth >= 0.0) {
        const CVector scale = object.GetScale();
        if (scale.z != e.depth) {
            object.SetScale(scale.x, scale.y, e.depth);
            changed = true;
        }
    }
    const auto bevelDepth = static_cast<float>(e.bevelDepth);
    if ((mask & C3DTemplate::kExtrudeBevelDepth) && object.GetCornerDepth() != bevelDepth)
        changed = object.SetCornerDepth(bevelDepth) || changed;
    if ((mask & C3DTemplate::kExtrudeSmoothness) && e.smoothness > 0 &&
        object.GetCurveSmoothness() != static_cast<uint32_t>(e.smoothness))
        changed = object.SetCurveSmoothness(static_cast<uint32_t>(e.smoothness)) || changed;
    if ((mask & C3DTemplate::kExtrudeBevelType) && object.GetCornerStyle() != e.bevelType)
        changed = object.SetCornerStyle(e.bevelType) || changed;
    if ((mask & C3DTemplate::kExtrudeBevelMode) && object.GetCornerLocation() != e.bevelMode)
        changed = object.SetCornerLocation(e.bevelMode) || changed;
    return changed;
}

} // namespace

C3DTemplate::Extrusion C3DTemplate::GetExtrusion() const
{
    Extrusion e;
    if (!m_pDefaultChar)
        return e;
    const CTextObject& object = m_pDefaultChar->CharacterObject();
    e.depth = object.GetScale().z;
    e.bevelDepth = object.GetCornerDepth();
    e.smoothness = static_cast<int32_t>(object.GetCurveSmoothness());
    e.bevelType = object.GetCornerStyle();
    e.bevelMode = object.GetCornerLocation();
    return e;
}

void C3DTemplate::ApplyExtrusion(const Extrusion& extrusion, uint32_t mask, int32_t first, int32_t end)
{
    if ((mask & kEveryExtrusionSetting) == 0)
        return;
    std::vector<CCharacterPrimitive*> glyphs;
    bool whole = true;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (m_pPara) {
            const int32_t count = m_pPara->GetCharCount();
            const int32_t stop = end < 0 || end > count ? count : end;
            const int32_t start = std::clamp(first, 0, stop);
            whole = start == 0 && stop == count;
            for (int32_t i = start; i < stop; ++i) {
                const CRichTextChar* c = m_pPara->GetChar(i);
                if (!c || c->GetFirstGlyph() < 0)
                    continue;
                for (int32_t g = c->GetFirstGlyph(); g <= c->GetLastGlyph(); ++g) {
                    const CRichTextGlyph* glyph = m_pPara->GetGlyph(g);
                    CNode* node = glyph ? glyph->GetNode() : nullptr;
                    auto* character = node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
                    if (character && std::find(glyphs.begin(), glyphs.end(), character) == glyphs.end())
                        glyphs.push_back(character);
                }
            }
        }
    }
    // The whole text: new text takes the settings too.
    if (whole && m_pDefaultChar)
        SetTemplateExtrusionOn(m_pDefaultChar->CharacterObject(), extrusion, mask);
    for (CCharacterPrimitive* glyph : glyphs) {
        if (SetTemplateExtrusionOn(glyph->CharacterObject(), extrusion, mask))
            glyph->RebuildGeometry();
    }
}

void C3DTemplate::TakeExtrusion(CCharacterPrimitive& glyph) const
{
    if (m_pDefaultChar && SetTemplateExtrusionOn(glyph.CharacterObject(), GetExtrusion(), kEveryExtrusionSetting))
        glyph.RebuildGeometry();
}
