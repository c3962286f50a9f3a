// C3DTemplate: the format of the selection as the editing tools exchange it:
// the font of the selected characters and the colours of their three
// surfaces, read into an effect record and applied back from one.

#include "templates3d/template/Template3D.h"

#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"

#include <cmath>

namespace {

// The surface property holding a surface's colour word.
constexpr int32_t kSurfaceColour = 10;
// The surfaces as the surface properties number them: the face, then the
// two others, whose colours the record keeps in its first two edge slots.
constexpr int32_t kFaceSurface = 1;
constexpr int32_t kOtherSurfaces[] = {2, 3};

} // namespace

bool C3DTemplate::GetSelectionFormat(orvia::LogFontA* font, EFFPAR* record) const
{
    if (!font || !record)
        return false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return false;
        int32_t first = 0;
        int32_t end = 0;
        m_pPara->GetSelection(&first, &end);
        const bool selected = first < end && first < m_pPara->GetCharCount();
        *font = orvia::CharFormatToLogFont(selected ? m_pPara->GetCharFormat(first) : m_pPara->GetCurrentCharFormat());
    }
    *record = m_effpar;
    // The first selected glyph answers for the surfaces; the caret character
    // (the look of new text) without one.
    CPrimitive* source = nullptr;
    if (CNode* node = GetNextSelectedNode(nullptr))
        source = node->GetPrimitive();
    if (!source)
        source = m_pCaretChar ? m_pCaretChar.get() : m_pDefaultChar.get();
    if (!source)
        return true;
    double colour = 0.0;
    if (source->GetSurfaceDouble(kSurfaceColour, kFaceSurface, 0, &colour))
        record->faceColor = static_cast<uint32_t>(std::lround(colour));
    for (int32_t n = 0; n < 2; ++n) {
        if (source->GetSurfaceDouble(kSurfaceColour, kOtherSurfaces[n], 0, &colour))
            record->edgeColor[n] = static_cast<uint32_t>(std::lround(colour));
    }
    return true;
}

void C3DTemplate::ApplyCharFormat(int32_t first, int32_t end, const orvia::CharFormat2A& format)
{
    std::unique_ptr<CRichTextPara> fresh;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return;
        const int32_t count = m_pPara->GetCharCount();
        const int32_t stop = end < 0 || end > count ? count : end;
        if (first < 0 || first >= stop)
            return;
        fresh = std::make_unique<CRichTextPara>(*m_pPara);
        fresh->SetCharFormat(first, stop, format);
    }
    RelayoutInNewFormats(std::move(fresh));
}

void C3DTemplate::ApplyEffectRecord(const EFFPAR& record)
{
    // The surface setters reach the selected glyphs (every glyph and the
    // caret character when the selection reaches the end) and the default
    // character.
    SetSurfaceDouble(kSurfaceColour, kFaceSurface, 0, static_cast<double>(record.faceColor));
    for (int32_t n = 0; n < 2; ++n)
        SetSurfaceDouble(kSurfaceColour, kOtherSurfaces[n], 0, static_cast<double>(record.edgeColor[n]));
}
