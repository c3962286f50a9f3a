// C3DTemplate: shifts by hand that survive relayouts: a line nudged by the
// canvas view's shift-row commands (kept in the line's own offset), and the
// character offsets that RTF text gives single characters (applied when the
// document ends).

#include "templates3d/template/Template3D.h"

#include "templates3d/common/TemplateSubset.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <map>

namespace {

// The step of a nudge in output pixels, and the factor of the far steps.
constexpr double kNudgeStepPixels = 0.2;
constexpr double kNudgeFarFactor = 9.99999985098839;
// The screen scale measures ten pixels.
constexpr double kNudgePixelsPerScreenScale = 10.0;

struct NudgeMove
{
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    bool alongY = false;
};

// The move of a direction (far directions already folded), one unit long.
NudgeMove NudgeMoveOf(int32_t direction)
{
    switch (direction) {
    case C3DTemplate::kNudgeLeft:
        return {-1.0, 0.0, 0.0, false};
    case C3DTemplate::kNudgeRight:
        return {1.0, 0.0, 0.0, false};
    case C3DTemplate::kNudgeUp:
        return {0.0, 1.0, 0.0, true};
    case C3DTemplate::kNudgeDown:
        return {0.0, -1.0, 0.0, true};
    case C3DTemplate::kNudgeNearer:
        return {0.0, 0.0, 1.0, false};
    case C3DTemplate::kNudgeFarther:
        return {0.0, 0.0, -1.0, false};
    default:
        return {};
    }
}

// Folds a far direction (10 to 15) into its near one (1 to 6), the step ten times over.
void FoldFarDirection(int32_t* direction, double* step)
{
    if (*direction >= C3DTemplate::kNudgeFarLeft && *direction <= C3DTemplate::kNudgeFarLast) {
        *direction -= C3DTemplate::kNudgeFarLeft - C3DTemplate::kNudgeLeft;
        *step *= kNudgeFarFactor;
    }
}

bool MovesNothing(const NudgeMove& move)
{
    return move.dx == 0.0 && move.dy == 0.0 && move.dz == 0.0;
}

} // namespace

bool C3DTemplate::NudgeLine(int32_t direction, bool withFollowingLines)
{
    if (!m_pPara || m_pPara->GetCharCount() == 0)
        return false;
    double step = kNudgeStepPixels;
    FoldFarDirection(&direction, &step);
    const NudgeMove move = NudgeMoveOf(direction);
    if (MovesNothing(move))
        return false;   // 5 and 6 (14 and 15), and the directions that are none
    const double distance = GetScreenScale(move.alongY, true) * step / kNudgePixelsPerScreenScale;
    if (!MoveCaretLine(direction, distance, withFollowingLines))
        return false;
    UpdateVBOs(false);
    PlaceCaretAgain();
    return true;
}

bool C3DTemplate::MoveCaretLine(int32_t direction, double distance, bool withFollowingLines)
{
    const NudgeMove move = NudgeMoveOf(direction);
    int32_t start = 0;
    int32_t end = 0;
    m_pPara->GetSelection(&start, &end);
    const int32_t line = m_pPara->GetLineOfChar(std::min(start, m_pPara->GetCharCount() - 1));
    CRichTextLine* row = line >= 0 ? m_pPara->GetLine(line) : nullptr;
    if (!row)
        return false;
    const bool vertical = m_pPara->IsVertical();
    const bool acrossLines = vertical ? (move.dx != 0.0) : (move.dy != 0.0);
    C3DTemplateSubset subset(this);
    if (withFollowingLines && acrossLines)
        subset.AddLines(line, -1);
    else
        subset.AddLine(line);
    const double dx = move.dx * distance;
    const double dy = move.dy * distance;
    const double dz = move.dz * distance;
    if (!subset.MoveBy(dx, dy, dz, false))
        return false;
    CRichTextLine::Vec3 offset = row->GetOffset();
    offset[0] += dx;
    offset[1] += dy;
    offset[2] += dz;
    row->SetOffset(offset);
    return true;
}

void C3DTemplate::PlaceCaretAgain()
{
    // The caret moves with its character.
    if (m_nCaretSide == 1)
        PlaceCaretAfterChar(m_nCaretIndex);
    else
        PlaceCaretBeforeChar(m_nCaretIndex);
}

bool C3DTemplate::NudgeByKeyDefault(int32_t code)
{
    return NudgeByKey(code, kNudgeStepPixels);
}

bool C3DTemplate::NudgeByKey(int32_t code, double step)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara || m_pPara->GetCharCount() == 0)
        return false;
    FoldFarDirection(&code, &step);
    const NudgeMove move = NudgeMoveOf(code);
    if (MovesNothing(move))
        return false;
    // A pixel along the typing direction, as many as the step.
    const double distance = GetScreenScale(m_pPara->IsVertical(), true) * step / kNudgePixelsPerScreenScale;
    int32_t start = 0;
    int32_t end = 0;
    m_pPara->GetSelection(&start, &end);
    const int32_t count = m_pPara->GetCharCount();
    if (start < end && start < count)
        return NudgeSelection(code, distance);
    bool moved = false;
    if (code == kNudgeUp || code == kNudgeDown) {
        moved = MoveCaretLine(code, distance, false);
    } else {
        // The caret's character: the one before it, the one at it at the
        // start of the text.
        const int32_t index = std::clamp(start > 0 ? start - 1 : 0, 0, count - 1);
        const CRichTextChar* c = m_pPara->GetChar(index);
        if (c && !c->IsBreakOrControl()) {
            C3DTemplateSubset subset(this);
            subset.AddCharGlyphs(index);
            moved = subset.MoveBy(move.dx * distance, move.dy * distance, move.dz * distance, true);
        }
    }
    ApplyTilingMode(m_nTilingMode);
    UpdateVBOs(false);
    if (moved)
        PlaceCaretAgain();
    return moved;
}

bool C3DTemplate::NudgeSelection(int32_t direction, double step)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara)
        return false;
    const NudgeMove move = NudgeMoveOf(direction);
    if (MovesNothing(move))
        return false;
    int32_t start = 0;
    int32_t end = 0;
    m_pPara->GetSelection(&start, &end);
    const int32_t count = m_pPara->GetCharCount();
    end = std::min(end, count);
    if (start < 0 || start >= end)
        return false;
    C3DTemplateSubset subset(this);
    subset.AddChars(start, end);
    // The glyph offsets keep the shift through later layouts.
    const bool moved = subset.MoveBy(move.dx * step, move.dy * step, move.dz * step, true);
    ApplyTilingModeToRange(m_nTilingMode, start, end);
    UpdateVBOs(false);
    if (moved) {
        m_nCaretIndex = end - 1;
        m_nCaretSide = 1;
        PlaceCaretAfterChar(end - 1);
    }
    return moved;
}

void C3DTemplate::SetCharOffset(int32_t index, int32_t x, int32_t y)
{
    auto& offset = m_text->charOffsets[index];
    if (x != 0)
        offset.first = x;
    if (y != 0)
        offset.second = y;
}

void C3DTemplate::ApplyCharOffsets()
{
    if (m_text->charOffsets.empty() || !m_pPara)
        return;
    double pixelX = 0.0;
    double pixelY = 0.0;
    for (const auto& [index, offset] : m_text->charOffsets) {
        if (!m_pPara->GetChar(index))
            continue;
        if (offset.first != 0 && pixelX == 0.0)
            pixelX = GetScreenScale(false, true) / kNudgePixelsPerScreenScale;
        if (offset.second != 0 && pixelY == 0.0)
            pixelY = GetScreenScale(true, true) / kNudgePixelsPerScreenScale;
        C3DTemplateSubset subset(this);
        subset.AddCharGlyphs(index);
        // Y counts downwards; the characters stay on the text's plane.
        subset.MoveBy(offset.first * pixelX, -(offset.second * pixelY), 0.0, false);
    }
}

void C3DTemplate::ShiftCharOffsets(int32_t from, int32_t delta)
{
    if (m_text->charOffsets.empty() || delta == 0)
        return;
    std::map<int32_t, std::pair<int32_t, int32_t>> shifted;
    for (const auto& [index, offset] : m_text->charOffsets)
        shifted.emplace(index >= from ? index + delta : index, offset);
    m_text->charOffsets = std::move(shifted);
}

void C3DTemplate::ShiftCharOffsetsPastBreaks(const std::vector<int32_t>& positions)
{
    if (m_text->charOffsets.empty() || positions.empty())
        return;
    std::map<int32_t, std::pair<int32_t, int32_t>> shifted;
    for (const auto& [index, offset] : m_text->charOffsets) {
        const auto below = std::upper_bound(positions.begin(), positions.end(), index) - positions.begin();
        shifted.emplace(index + static_cast<int32_t>(below), offset);
    }
    m_text->charOffsets = std::move(shifted);
}
