// C3DTemplate: the edit overlay the canvas view draws over a template
// while it is selected (its selection-outline draw): the caret, the
// selection boxes (TemplateSelection.cpp), the text frame with its eight
// named pieces and the frame tab; and the caret kept inside the frame of a
// crawl or roll, so that the operator sees where the text goes on.

#include "templates3d/template/Template3D.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "templates3d/ports/TemplateCanvasHost.h"
#include "templates3d/template/TemplateTextState.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>

namespace {

// The margin when nothing measures the caret's line.
constexpr double kCaretViewDefaultMargin = 0.4;
// The caret's serifs reach this far to each side of its stem.
constexpr double kCaretSerif = 0.025;
// The text frame: its line, its corner legs (a share of the frame's width
// and height) and the dash of its fitted guides.
constexpr float kTextFrameLineWidth = 1.25f;
constexpr double kFrameCornerLeg = 0.1;
constexpr uint16_t kFittedGuidePattern = 0x00FF;
// The frame tab: its height, its share of the box's width, its depth, its
// fill and its line.
constexpr double kFrameTabHeight = 0.1;
constexpr double kFrameTabWidth = 0.25;
constexpr double kFrameTabDepth = -2.0;
constexpr float kFrameTabGrey = 0.8f;
constexpr float kFrameTabLineWidth = 1.2f;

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
    // is no auto-spacing group, the one kind that answers without drawing),
    // which left the template's own model-view matrix loaded.
    CGL* gl = target ? target : GL(ContextTypeCurrent);
    if (!gl)
        return true;
    // The overlay lies over the glyphs it marks.
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (m_text->selectedForTyping) {
        if (!m_bAnimateElements)
            DrawCaret(*gl);
        DrawSelectionBoxes(*gl);
    }
    DrawTextFrame(*gl);
    DrawFrameTab(*gl);
    gl->PopMatrix();
    gl->PopAttrib();
    return true;
}

const CFontData* C3DTemplate::CaretDrawFont() const
{
    // The font of the character before the selection end (paragraph ends
    // passed over), else the caret format's.
    if (m_pPara) {
        int32_t start = 0, end = 0;
        m_pPara->GetSelection(&start, &end);
        for (int32_t index = std::min(end, m_pPara->GetCharCount()) - 1; index >= 0; --index) {
            const CRichTextChar* c = m_pPara->GetChar(index);
            if (!c || c->GetCode() == CRichTextChar::kParagraphEnd)
                continue;
            if (const CCharacterPrimitive* character = CaretViewCharacterOf(*m_pPara, index))
                return character->GetFontData();
            break;
        }
    }
    const CCharacterPrimitive* format =
        m_bHasCaretChar && m_pCaretChar && SelectionReachesEnd() ? m_pCaretChar.get() : m_pDefaultChar.get();
    return format ? format->GetFontData() : nullptr;
}

void C3DTemplate::DrawCaret(CGL& gl) const
{
    double height = 0.0, ascent = 0.0, descent = 0.0;
    const CFontData* font = CaretDrawFont();
    if (!font || !GetFontMetrics(font, &height, &ascent, &descent))
        return;
    double above = ascent;
    if (!TestFlag(kFontSizeNewMethod)) {
        double internalLeading = 0.0, externalLeading = 0.0;
        if (GetFontLeading(font, &internalLeading, &externalLeading))
            above += internalLeading + externalLeading;
    }
    const bool vertical = IsVerticalText();
    // Along the line: the pen position; across it: from the baseline down by
    // the descent and up by the ascent (and leadings).
    const double along = vertical ? m_vCenter[1] : m_vCenter[0];
    const double baseline = vertical ? m_vCenter[0] : m_vCenter[1];
    const double low = baseline - descent;
    const double high = baseline + above;
    const auto vertex = [&](double a, double across) {
        if (vertical)
            gl.Vertex3f(static_cast<float>(across), static_cast<float>(a), static_cast<float>(m_vCenter[2]));
        else
            gl.Vertex3f(static_cast<float>(a), static_cast<float>(across), static_cast<float>(m_vCenter[2]));
    };
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.Enable(GL_COLOR_LOGIC_OP, nullptr);
    glLogicOp(GL_INVERT);
    gl.Begin(GL_LINES);
    vertex(along, low);
    vertex(along, high);
    vertex(along - kCaretSerif, high);
    vertex(along + kCaretSerif, high);
    vertex(along - kCaretSerif, low);
    vertex(along + kCaretSerif, low);
    vertex(along - kCaretSerif, baseline);
    vertex(along + kCaretSerif, baseline);
    gl.End();
    gl.Disable(GL_COLOR_LOGIC_OP, nullptr);
}

bool C3DTemplate::ShowsTextFrame() const
{
    const int32_t mode = m_editor.GetMode();
    if (m_editor.GetOption(C3DTemplateEditor::kJustifyClip))
        return m_editor.GetOption(C3DTemplateEditor::kFrameLaidOut);
    return mode == C3DTemplateEditor::kCrawl || mode == C3DTemplateEditor::kRoll;
}

void C3DTemplate::DrawTextFrame(CGL& gl) const
{
    const CNode* node = GetOwnerNode();
    if (!node || !ShowsTextFrame())
        return;
    const std::array<double, 4>& box = m_editor.GetBox();
    const float l = static_cast<float>(box[0]), r = static_cast<float>(box[1]);
    const float t = static_cast<float>(box[2]), b = static_cast<float>(box[3]);
    const float z = static_cast<float>(m_editor.GetOrigin()[2]);
    const float legX = static_cast<float>(kFrameCornerLeg * (box[1] - box[0]));
    const float legY = static_cast<float>(kFrameCornerLeg * (box[2] - box[3]));
    gl.Color4f(0.0f, 0.0f, 1.0f, 1.0f);
    gl.LineWidth(kTextFrameLineWidth);
    gl.PushName(kPickNameBase + static_cast<uint32_t>(node->GetId()));
    gl.PushName(kFramePieceBottomLeft);
    // Eight pieces, each a line strip under its own name: four corners with
    // legs a tenth of the frame, four edges between them.
    struct Piece
    {
        uint32_t name;
        std::array<std::array<float, 2>, 3> points;
        int count;
    };
    const Piece pieces[] = {
        {kFramePieceTopLeft, {{{l, t - legY}, {l, t}, {l + legX, t}}}, 3},
        {kFramePieceTop, {{{l + legX, t}, {r - legX, t}, {}}}, 2},
        {kFramePieceTopRight, {{{r - legX, t}, {r, t}, {r, t - legY}}}, 3},
        {kFramePieceRight, {{{r, t - legY}, {r, b + legY}, {}}}, 2},
        {kFramePieceBottomRight, {{{r, b + legY}, {r, b}, {r - legX, b}}}, 3},
        {kFramePieceBottom, {{{r - legX, b}, {l + legX, b}, {}}}, 2},
        {kFramePieceBottomLeft, {{{l + legX, b}, {l, b}, {l, b + legY}}}, 3},
        {kFramePieceLeft, {{{l, b + legY}, {l, t - legY}, {}}}, 2},
    };
    for (const Piece& piece : pieces) {
        gl.LoadName(piece.name);
        gl.Begin(GL_LINE_STRIP);
        for (int i = 0; i < piece.count; ++i)
            gl.Vertex3f(piece.points[static_cast<size_t>(i)][0], piece.points[static_cast<size_t>(i)][1], z);
        gl.End();
    }
    gl.PopName();
    gl.PopName();
    DrawFittedGuides(gl, z);
}

void C3DTemplate::DrawFittedGuides(CGL& gl, float z) const
{
    if (!m_bWordWrap || !IsSizeToFit())
        return;
    // The frame as the shrunk text fills it: dashed.
    std::array<double, 4> box = m_editor.GetBox();
    const double scaleW = GetSizeToFitScaleW();
    const double scaleH = GetSizeToFitScaleH();
    if (m_bSizeToFitWidth && scaleW > 0.0) {
        box[0] /= scaleW;
        box[1] /= scaleW;
    }
    if (m_bSizeToFitHeight && scaleH > 0.0) {
        box[2] /= scaleH;
        box[3] /= scaleH;
    }
    gl.Enable(GL_LINE_STIPPLE, nullptr);
    gl.LineStipple(1, kFittedGuidePattern);
    gl.Begin(GL_LINE_LOOP);
    gl.Vertex3f(static_cast<float>(box[0]), static_cast<float>(box[2]), z);
    gl.Vertex3f(static_cast<float>(box[1]), static_cast<float>(box[2]), z);
    gl.Vertex3f(static_cast<float>(box[1]), static_cast<float>(box[3]), z);
    gl.Vertex3f(static_cast<float>(box[0]), static_cast<float>(box[3]), z);
    gl.End();
    gl.Disable(GL_LINE_STIPPLE, nullptr);
}

double C3DTemplate::GetFrameTabAlpha() const
{
    const orvia::ITemplateCanvasView* view = orvia::Service<orvia::ITemplateCanvasView>();
    return view && view->TemplateUnderEdit() == this ? 1.0 : 0.0;
}

void C3DTemplate::DrawFrameTab(CGL& gl)
{
    const CNode* node = GetOwnerNode();
    if (!node)
        return;
    // Above the text frame (blue) with JustifyClip, else above the
    // template's box (yellow).
    const bool onFrame = m_editor.GetOption(C3DTemplateEditor::kJustifyClip);
    double left = 0.0, right = 0.0, top = 0.0;
    std::array<float, 3> outline{0.0f, 0.0f, 1.0f};
    if (onFrame) {
        const std::array<double, 4>& box = m_editor.GetBox();
        left = box[0];
        right = box[1];
        top = box[2];
    } else {
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
        GetBoundingBox(&x0, &x1, &y0, &y1, &z0, &z1, false);
        left = std::min(x0, x1);
        right = std::max(x0, x1);
        top = std::max(y0, y1);
        outline = {1.0f, 1.0f, 0.0f};
    }
    const float alpha = static_cast<float>(GetFrameTabAlpha());
    const float x0 = static_cast<float>(left);
    const float x1 = static_cast<float>(left + kFrameTabWidth * (right - left));
    const float y0 = static_cast<float>(top);
    const float y1 = static_cast<float>(top + kFrameTabHeight);
    const float z = static_cast<float>(kFrameTabDepth);
    // An opaque tab draws as it is; a clear one blends away.
    if (alpha >= 1.0f)
        gl.Disable(GL_BLEND, nullptr);
    else
        gl.Enable(GL_BLEND, nullptr);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.PushName(kPickNameBase + static_cast<uint32_t>(node->GetId()));
    gl.PushName(kFrameTabName);
    gl.Color4f(kFrameTabGrey, kFrameTabGrey, kFrameTabGrey, alpha);
    gl.Begin(GL_QUADS);
    gl.Vertex3f(x0, y0, z);
    gl.Vertex3f(x1, y0, z);
    gl.Vertex3f(x1, y1, z);
    gl.Vertex3f(x0, y1, z);
    gl.End();
    gl.LineWidth(kFrameTabLineWidth);
    gl.Color4f(outline[0], outline[1], outline[2], alpha);
    gl.Begin(GL_LINE_LOOP);
    gl.Vertex3f(x0, y0, z);
    gl.Vertex3f(x1, y0, z);
    gl.Vertex3f(x1, y1, z);
    gl.Vertex3f(x0, y1, z);
    gl.End();
    gl.PopName();
    gl.PopName();
}
