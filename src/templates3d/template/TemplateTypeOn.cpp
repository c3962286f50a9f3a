// C3DTemplate: the travel distance and rates of its animation modes and the
// type-on record filled from its text.

#include "templates3d/template/Template3D.h"

#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"
#include "text/richtext/RichTextRun.h"

#include <algorithm>

namespace {

// Added to every travel distance (the single-precision 0.01).
constexpr double kTravelMargin = static_cast<double>(0.01f);

bool IsBreakCharacter(const CRichTextChar& ch)
{
    return ch.GetCode() == CRichTextChar::kParagraphEnd || ch.GetCode() == CRichTextChar::kSoftLineBreak
        || ch.IsWhiteSpace();
}

CCharacterPrimitive* CharacterOf(const CRichTextGlyph& glyph)
{
    CNode* node = glyph.GetNode();
    return node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
}

} // namespace

double C3DTemplate::GetTravelDistance() const
{
    double widthScale = GetSizeToFitScaleW();
    double heightScale = GetSizeToFitScaleH();
    if (m_editor.GetVerticalTypingCopy() == 1)
        std::swap(widthScale, heightScale);
    const std::array<float, 6>& extents = GetExtents();
    const auto [left, right, top, bottom] = m_editor.GetBox();
    const bool reverse = m_editor.GetOption(C3DTemplateEditor::kReverseScroll) != 0;
    double distance = 0.0;
    if (m_editor.GetMode() == C3DTemplateEditor::kRoll)
        distance = reverse ? extents[3] - bottom / heightScale : top / heightScale - extents[2];
    else
        distance = reverse ? right / widthScale - extents[0] : extents[1] - left / widthScale;
    distance += kTravelMargin;
    return distance > 0.0 ? distance : 0.0;
}

double C3DTemplate::GetCurrentRate() const
{
    const CNode* node = GetOwnerNode();
    if (!node)
        return 0.0;
    return m_editor.GetRateForFrames(node->GetLength() - 1, m_editor.GetFrameRate(), GetTravelDistance());
}

void C3DTemplate::UpdateRate(bool resetTypeOn, bool honourFreeze)
{
    // A frozen rate is the operator's own: it counts as known, so that the
    // type-on's pause test takes a frame drawn twice (the output holding a
    // pause) as no move, rather than pausing again at every frame.
    if (honourFreeze && m_editor.GetOption(C3DTemplateEditor::kFreezeRate)) {
        if (GetOwnerNode())
            m_editor.SetRateComputed(true);
        return;
    }
    if (m_editor.GetMode() == C3DTemplateEditor::kTypeOn && resetTypeOn) {
        TypeOnState& state = m_editor.GetTypeOnState();
        state.Clear();
        FillTypeOnState(true, &state);
    }
    if (CNode* node = GetOwnerNode()) {
        m_editor.SetRateTransformation(node->GetTransformation());
        m_editor.SetRateComputed(true);
    }
    m_editor.SetRate(GetCurrentRate());
}

int32_t C3DTemplate::FillTypeOnState(bool fill, TypeOnState* state) const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    fill = fill && state;
    if (!m_pPara)
        return 0;
    const int32_t lineCount = m_pPara->GetLineCount();
    const int32_t offsetCount = std::max(lineCount - 1, 0);
    if (fill) {
        state->characters.clear();
        state->paragraphEnds.assign(static_cast<size_t>(offsetCount), 0);
    }
    const bool skipBreaks = m_editor.GetOption(C3DTemplateEditor::kSkipBreaks) != 0;
    const bool clusterStartsOnly = m_editor.GetOption(C3DTemplateEditor::kClusterStartsOnly) != 0;
    const bool rightToLeft = m_pPara->IsRightToLeft();
    int32_t reveal = -1;
    int32_t ends = 0;
    for (int32_t l = 0; l < lineCount; ++l) {
        const CRichTextLine* line = m_pPara->GetLine(l);
        const int32_t runs = line ? line->GetRunCount() : 0;
        for (int32_t r = 0; r < runs; ++r) {
            const CRichTextRun* run = line->GetRun(rightToLeft ? runs - 1 - r : r);
            for (int32_t g = 0; run && g < run->GetGlyphCount(); ++g) {
                const CRichTextGlyph& glyph = *run->GetGlyph(g);
                const CRichTextChar* ch = glyph.GetChar();
                if (!ch)
                    continue;
                // One pause for each paragraph end, at the step it follows.
                if (fill && ch->GetCode() == CRichTextChar::kParagraphEnd && ends < offsetCount)
                    state->paragraphEnds[static_cast<size_t>(ends++)] = reveal;
                if (skipBreaks && IsBreakCharacter(*ch) && !glyph.IsDiacritic())
                    continue;
                if (!clusterStartsOnly || glyph.IsClusterStart() || (glyph.IsDiacritic() && ch->GetCode() == u' '))
                    ++reveal;
                if (fill) {
                    if (CCharacterPrimitive* character = CharacterOf(glyph))
                        state->characters[character] = reveal;
                }
            }
        }
    }
    const int32_t count = reveal + 1;
    if (fill) {
        // Lines that wrap have no paragraph end: no pause of their own.
        state->paragraphEnds.resize(static_cast<size_t>(ends));
        state->typeOnCount = std::max(count, 0);
        state->visibility.assign(static_cast<size_t>(state->typeOnCount), 1.0);
    }
    return count;
}
