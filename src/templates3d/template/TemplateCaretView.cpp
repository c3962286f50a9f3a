// C3DTemplate: the caret kept inside the frame of a crawl or roll while its
// edit overlay is drawn, so that the operator sees where the text goes on.

#include "templates3d/template/Template3D.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>

namespace {

// The margin when nothing measures the caret's line.
constexpr double kCaretViewDefaultMargin = 0.4;

CCharacterPrimitive* CaretViewCharacterOf(const CRichTextPara& text, int32_t character)
{
    const CRichTextChar* ch = text.GetChar(character);
    const CRichTextGlyph* glyph = ch ? text.GetGlyph(ch->GetFirstGlyph()) : nullptr;
    CNode* node = glyph ? glyph->GetNode() : nullptr;
    return node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
}

} // namespace

double C3DTemplate::CaretViewMargin(int32_t character, bool firstLine) const
{
    const bool vertical = IsVerticalText();
    if (firstLine && m_pPara) {
        // On the first line the glyph before the caret says how far it reaches.
        const int32_t before = std::clamp(character - 1, 0, std::max(m_pPara->GetCharCount() - 1, 0));
        if (const CCharacterPrimitive* previous = CaretViewCharacterOf(*m_pPara, before)) {
            float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
            previous->GetBufferBox(&x0, &x1, &y0, &y1, &z0, &z1, false);
            const double reach = (vertical ? x1 : y1) * previous->CharacterObject().GetScaleValue(true);
            return std::max(reach, 0.0);
        }
    }
    double height = 0.0, ascent = 0.0, descent = 0.0;
    const CFontData* font = m_pCaretChar ? m_pCaretChar->GetFontData() : nullptr;
    if (font && GetFontMetrics(font, &height, &ascent, &descent) && height > 0.0)
        return height;
    return kCaretViewDefaultMargin;
}

void C3DTemplate::KeepCaretInView(double* offsetX, double* offsetY) const
{
    const int32_t mode = m_editor.GetMode();
    if (!m_editor.GetOption(C3DTemplateEditor::kFrameLaidOut) || !m_editor.GetOption(C3DTemplateEditor::kJustifyClip)
        || (mode != C3DTemplateEditor::kCrawl && mode != C3DTemplateEditor::kRoll))
        return;
    const bool vertical = IsVerticalText();
    const int32_t count = m_pPara ? m_pPara->GetCharCount() : 0;
    int32_t start = 0, end = 0;
    if (m_pPara)
        m_pPara->GetSelection(&start, &end);
    const int32_t caret = std::clamp(start, 0, count);
    const bool firstLine = !m_pPara || m_pPara->GetLineCount() == 1 || m_pPara->GetLineOfChar(caret) == 0;
    const double margin = CaretViewMargin(caret, firstLine);

    // The frame (left, right, top, bottom) at the fit scales.
    std::array<double, 4> box = m_editor.GetBox();
    const double scaleW = GetSizeToFitScaleW();
    const double scaleH = GetSizeToFitScaleH();
    if (m_bSizeToFitWidth && scaleW != 0.0) {
        const int first = vertical ? 2 : 0;
        box[first] /= scaleW;
        box[first + 1] /= scaleW;
    }
    if (m_bSizeToFitHeight && scaleH != 0.0) {
        const int first = vertical ? 0 : 2;
        box[first] /= scaleH;
        box[first + 1] /= scaleH;
    }
    const double left = box[0], right = box[1], top = box[2], bottom = box[3];
    const double px = *offsetX + m_vCenter[0];
    const double py = *offsetY + m_vCenter[1];

    const double rightLimit = std::max(vertical ? right - margin : right, left);
    double dx = 0.0;
    if (px > rightLimit)
        dx = rightLimit - px;
    else if (px < left)
        dx = left - px;
    const double lowerLimit = std::min(top, bottom);
    const double upperLimit = vertical ? top : top - margin;
    double dy = 0.0;
    if (py < lowerLimit)
        dy = lowerLimit - py;
    else if (py > upperLimit)
        dy = upperLimit - py;
    *offsetX += dx;
    *offsetY += dy;
}

bool C3DTemplate::DrawOutline(const HandleRequest* request, CGL* target)
{
    SetOutlineDrawing(true);
    const bool drawn = CPrimitive::DrawOutline(request, target);
    SetOutlineDrawing(false);
    if (!drawn)
        return false;
    // A template's drawn outline always went through the base's pushes (it
    // is no auto-spacing group, the one kind that answers without drawing).
    CGL* gl = target ? target : GL(ContextTypeCurrent);
    if (!gl)
        return true;
    gl->PopMatrix();
    gl->PopAttrib();
    return true;
}
