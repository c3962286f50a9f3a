// C3DTemplate's line layout: a pen moves along each line and down from line
// to line in scene units, every glyph that has a node gets its position in
// the text model, and, when the caller wraps, the first glyph that passes
// the frame's edge stops the pass with the place the line has to break.
// Lines are justified and their positions reach the nodes at the end of a
// pass (or of the lines before a break), once per line and once per block.

#include "templates3d/template/Template3D.h"

#include "core/types/CharacterObject.h"
#include "core/types/FontData.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/common/TemplateSubset.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// SetAttributeAllTransforms: overwrite a key at the start.
constexpr int32_t kLayoutOverwriteKey = 2;

CCharacterPrimitive* LayoutCharacterOf(const CRichTextGlyph& glyph)
{
    CNode* node = glyph.GetNode();
    return node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
}

// A glyph's shaping offset in scene units: its font-unit offset times the
// extrusion's size factors and the character's scale over the font's units
// per em. A font that reports no units per em gives no offset.
std::array<double, 2> ShapingOffset(const CRichTextGlyph& glyph, const CCharacterPrimitive& character, double scale,
                                    bool vertical)
{
    const CFontData* font = character.GetFontData();
    const uint32_t unitsPerEm = font ? font->GetEMSquare() : 0;
    if (unitsPerEm == 0)
        return {0.0, 0.0};
    const CVector factors = character.CharacterObject().GetScale();
    const double x = glyph.GetShapeOffsetX() * factors.x * scale / unitsPerEm;
    const double y = glyph.GetShapeOffsetY() * factors.y * scale / unitsPerEm;
    // Vertical text: the components swap and the second changes sign.
    return vertical ? std::array<double, 2>{y, -x} : std::array<double, 2>{x, y};
}

// The advance along the line: a white-space character's own stored width
// when it has one, else the character's advance.
double AlongAdvance(const CRichTextChar* ch, const CCharacterPrimitive& character, bool vertical)
{
    constexpr int kStoredWidth = 4;
    if (ch && ch->IsWhiteSpace() && ch->GetSpacing(kStoredWidth) >= 0.0)
        return ch->GetSpacing(kStoredWidth);
    double x = 0.0, y = 0.0;
    character.GetAdvance(&x, &y);
    return vertical ? y : x;
}

// Whether nothing but white space, line breaks and control characters
// (which show nothing) follows the character on its line: a space there
// hangs past the edge, a break after it would make an empty line.
bool OnlyBlanksAfter(const CRichTextPara& text, const CRichTextLine& line, int32_t index)
{
    const int32_t end = line.GetFirstCharIndex() + line.GetCharCount();
    for (int32_t i = index + 1; i < end; ++i) {
        const CRichTextChar* c = text.GetChar(i);
        if (c && !c->IsWhiteSpace() && !c->IsBreakOrControl())
            return false;
    }
    return true;
}

// A break opportunity: white space is one (and the last space); a soft
// break opportunity counts unless it is the character right after a space,
// which never takes the space's place.
void NoteOpportunity(const CRichTextChar& ch, int32_t* breakAt, int32_t* lastSpace)
{
    const int32_t index = ch.GetIndex();
    if (ch.IsWhiteSpace())
        *lastSpace = *breakAt = index;
    else if (ch.IsSoftBreak() && index > *lastSpace + 1)
        *breakAt = index;
}

// Whether a far edge passes the available length: rightward in horizontal
// text, downward (below the negative height) in vertical text. An edge
// exactly at the limit fits.
bool Crosses(double farEdge, double available, bool vertical)
{
    return vertical ? farEdge < available : farEdge > available;
}

// One glyph as the break search measures it: its character, how far its
// outline reaches from the pen, and how far it moves the pen.
struct WrapCell
{
    const CRichTextChar* ch = nullptr;
    double reach = 0.0;
    double advance = 0.0;
};

bool IsOppositeRun(const CRichTextRun* run, const CRichTextPara& text)
{
    return run && run->IsRightToLeft() != text.IsRightToLeft();
}

// The extra room a line takes across the lines: the smallest leading (in
// scene units) among its characters other than paragraph ends; 0 when it has
// no such character.
double LineSpacingOf(const CRichTextPara& text, const CRichTextLine& line)
{
    constexpr int kWorldLeading = 2;
    bool found = false;
    double smallest = 0.0;
    const int32_t end = line.GetFirstCharIndex() + line.GetCharCount();
    for (int32_t i = line.GetFirstCharIndex(); i < end; ++i) {
        const CRichTextChar* c = text.GetChar(i);
        if (!c || c->GetCode() == CRichTextChar::kParagraphEnd)
            continue;
        const double leading = c->GetSpacing(kWorldLeading);
        smallest = found ? std::min(smallest, leading) : leading;
        found = true;
    }
    return smallest;
}

} // namespace

double C3DTemplate::GetWrapWidthScale() const
{
    if (!m_bSizeToFitWidth)
        return 1.0;
    if (m_bOverrideScale)
        return m_dOverrideScaleW;
    if (m_bSizeToFitHeight)
        return m_dFitScaleUniform;
    return m_dFitScaleW;
}

bool C3DTemplate::GetLineMetricsByRuns(int32_t lineIndex, double* height, double* ascent, double* descent,
                                       double* internalLeading, double* externalLeading) const
{
    double* outputs[5] = {height, ascent, descent, internalLeading, externalLeading};
    for (double* output : outputs) {
        if (output)
            *output = 0.0;
    }
    if (!m_pPara || (m_nWrapLine != -1 && lineIndex > m_nWrapLine))
        return false;
    const CRichTextLine* line = m_pPara->GetLine(lineIndex);
    if (!line)
        return false;
    const bool leadings = !TestFlag(kFontSizeNewMethod);
    bool measured = false;
    for (const CRichTextRun& run : line->Runs()) {
        const CRichTextGlyph* glyph = run.GetGlyph(0);
        const CCharacterPrimitive* character = glyph && glyph->GetChar() ? LayoutCharacterOf(*glyph) : nullptr;
        const CFontData* font = character ? character->GetFontData() : nullptr;
        double values[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
        if (!GetFontMetrics(font, &values[0], &values[1], &values[2]))
            continue;
        if (leadings)
            GetFontLeading(font, &values[3], &values[4]);
        for (int i = 0; i < 5; ++i) {
            if (outputs[i])
                *outputs[i] = std::max(*outputs[i], values[i]);
        }
        measured = true;
    }
    return measured;
}

bool C3DTemplate::LayoutLines(int32_t firstLine, int32_t lastLine, WrapBreak* wrap)
{
    CRichTextPara* text = m_pPara.get();
    if (!text || text->GetLineCount() == 0)
        return false;
    const bool vertical = text->IsVertical();
    const int32_t lineCount = text->GetLineCount();
    std::map<int32_t, double>& ends = m_text->lineEnds;

    // A pass from a later line starts where its predecessor ended.
    int32_t start = 0;
    double across = 0.0;
    if (firstLine > 0 && firstLine < lineCount) {
        if (auto found = ends.find(firstLine - 1); found != ends.end()) {
            start = firstLine;
            across = found->second;
        }
    }
    // The lines after the last one asked for move as one block when the
    // pass knows where that line ended before.
    int32_t relayoutEnd = lineCount - 1;
    double oldEnd = 0.0;
    if (lastLine >= start && lastLine + 1 < lineCount) {
        if (auto found = ends.find(lastLine); found != ends.end()) {
            relayoutEnd = lastLine;
            oldEnd = found->second;
        }
    }
    const std::map<int32_t, double> oldEnds(ends.lower_bound(relayoutEnd + 1), ends.end());
    ends.erase(ends.lower_bound(start), ends.end());
    if (start == 0)
        ends[-1] = 0.0;
    int32_t commitTo = lineCount - 1;

    const double widthScale = GetWrapWidthScale();
    const double available = GetWrapLength();
    double shift = 0.0;

    for (int32_t lineIndex = start; lineIndex < lineCount; ++lineIndex) {
        CRichTextLine* line = text->GetLine(lineIndex);
        if (lineIndex == relayoutEnd + 1) {
            shift = across - oldEnd;
            if (shift == 0.0)
                commitTo = relayoutEnd;
        }
        if (lineIndex > relayoutEnd) {
            C3DTemplateSubset moved(this);
            moved.AddLine(lineIndex);
            moved.OffsetPositions(vertical ? shift : 0.0, vertical ? 0.0 : shift, 0.0);
            const auto old = oldEnds.find(lineIndex);
            across = (old != oldEnds.end() ? old->second : across) + shift;
            ends[lineIndex] = across;
            continue;
        }
        double ascent = 0.0, descent = 0.0, internal = 0.0, external = 0.0;
        GetLineMetricsByRuns(lineIndex, nullptr, &ascent, &descent, &internal, &external);
        across += vertical ? line->GetOffset()[0] : line->GetOffset()[1];
        across += LineSpacingOf(*text, *line);
        // Line 0's baseline lies at the starting pen.
        if (lineIndex > 0)
            across -= ascent + internal + external;

        double along = 0.0;
        int32_t breakAt = -1, lastSpace = -1;
        // The character of the line's first placed glyph: a line always
        // keeps at least that one.
        int32_t firstChar = -1;
        C3DTemplateSubset placed(this);
        for (const int32_t runIndex : line->GetVisualOrder()) {
            CRichTextRun* run = line->GetRun(runIndex);
            if (!run)
                continue;
            for (CRichTextGlyph& glyph : run->Glyphs()) {
                CCharacterPrimitive* character = LayoutCharacterOf(glyph);
                if (!character)
                    continue;
                // The outline box the wrap and the extents read comes with the buffer.
                if (!character->GetVertexBuffer() && !character->IsGeometryPending())
                    character->AcquireVertexBuffer();
                const CRichTextChar* ch = glyph.GetChar();
                if (ch && firstChar < 0)
                    firstChar = ch->GetIndex();
                const double s = character->CharacterObject().GetScaleValue(true);
                const std::array<double, 2> shaping = ShapingOffset(glyph, *character, s, vertical);
                const CRichTextGlyph::Vec3& offset = glyph.GetOffset();
                const double alongOffset = vertical ? offset[1] + shaping[1] : offset[0] + shaping[0];
                const double acrossOffset = vertical ? offset[0] + shaping[0] : offset[1] + shaping[1];

                // The wrap test: a line keeps its first character, and its
                // breaks never cross.
                if (wrap && ch && ch->GetIndex() != firstChar && !ch->IsLineBreak()) {
                    const int32_t index = ch->GetIndex();
                    NoteOpportunity(*ch, &breakAt, &lastSpace);
                    float box[6];
                    character->GetBufferBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
                    const double farEdge = along + (vertical ? box[2] : box[1]) * s + alongOffset;
                    const bool overflows = Crosses(farEdge, available, vertical)
                        && !(ch->IsWhiteSpace() && OnlyBlanksAfter(*text, *line, index));
                    if (overflows) {
                        WrapBreak found;
                        found.breakAt = breakAt;
                        found.lastSpace = lastSpace;
                        found.overflowAt = index;
                        if (run->GetFirstChar() != line->GetFirstCharIndex() && IsOppositeRun(run, *text))
                            found.overflowAt = run->GetFirstChar();
                        const wchar_t shown[2] = {static_cast<wchar_t>(ch->GetCode()), 0};
                        CLogger::Instance().Log(3, "TextOps", "Break line %d at idx %d Char %1.1ls: %f * %f > %f (dScaleW=%f)\n",
                                                lineIndex, found.overflowAt, shown, farEdge, 1.0, available, widthScale);
                        double centreAlong = farEdge;
                        double centreAcross = across + (vertical ? offset[0] : offset[1]);
                        const int32_t breakChar = found.breakAt >= 0 ? found.breakAt : found.overflowAt;
                        const CRichTextChar* breaking = text->GetChar(breakChar);
                        if (breakChar != 0 && breaking) {
                            const CRichTextGlyph* breakGlyph = text->GetGlyph(breaking->GetFirstGlyph());
                            const CRichTextRun* breakRun = breakGlyph ? breakGlyph->GetRun() : nullptr;
                            if (IsOppositeRun(breakRun, *text)) {
                                placed.TruncateAtRun(breakRun);
                                found.runStart = breakRun->GetFirstChar();
                            } else if (breakChar == found.overflowAt) {
                                centreAlong = along;
                                centreAcross = across;
                            } else if (breakGlyph) {
                                placed.TruncateAt(breakGlyph);
                                centreAlong = breakGlyph->GetPosition()[vertical ? 1 : 0];
                            }
                        }
                        centreAlong += RejustifyX(start, lineIndex, true, &placed);
                        m_vCenter = vertical ? std::array<double, 3>{centreAcross, centreAlong, offset[2] + C3DTemplateEditor::kDefaultDepth}
                                             : std::array<double, 3>{centreAlong, centreAcross, offset[2] + C3DTemplateEditor::kDefaultDepth};
                        ends[lineIndex] = across - descent;
                        *wrap = found;
                        return true;
                    }
                }

                const double depth = offset[2] + C3DTemplateEditor::kDefaultDepth;
                // A glyph laid out before at this depth (its position came
                // over with its node) has its node there already.
                const bool depthKept = glyph.GetPosition()[2] == depth;
                if (vertical)
                    glyph.SetPosition({across + acrossOffset, along + alongOffset, depth});
                else
                    glyph.SetPosition({along + alongOffset, across + acrossOffset, depth});
                if (!depthKept) {
                    glyph.GetNode()->SetAttributeAllTransforms(static_cast<int32_t>(orvia::attr::ZPosition), depth,
                                                              kLayoutOverwriteKey);
                }
                placed.Add(&glyph);
                const double advance = AlongAdvance(ch, *character, vertical);
                if (vertical)
                    along -= advance - offset[1];
                else
                    along += offset[0] + advance;
            }
        }
        across -= descent;
        ends[lineIndex] = across;
    }
    // A wrap commits from the line its driver started at: the lines before
    // this pass were placed along, not yet across.
    const int32_t commitFrom = wrap ? std::clamp(m_nWrapFromLine, 0, start) : start;
    RejustifyX(start, relayoutEnd, true);
    RejustifyY(commitFrom, commitTo, true);
    return false;
}

double C3DTemplate::GetWrapLength() const
{
    // The width is measured at the width scale; the height of vertical text is not.
    const std::array<double, 4>& frame = m_editor.GetBox();
    return IsVerticalText() ? -(frame[2] - frame[3]) : (frame[1] - frame[0]) / GetWrapWidthScale();
}

std::vector<int32_t> C3DTemplate::FindWrapBreaks(int32_t firstLine)
{
    std::vector<int32_t> positions;
    const CRichTextPara* text = m_pPara.get();
    if (!text)
        return positions;
    const bool vertical = text->IsVertical();
    const double available = GetWrapLength();
    for (int32_t lineIndex = std::max(0, firstLine); lineIndex < text->GetLineCount(); ++lineIndex) {
        const CRichTextLine* line = text->GetLine(lineIndex);
        // The line's glyphs with nodes, in the order the layout places them.
        std::vector<WrapCell> cells;
        for (const int32_t runIndex : line->GetVisualOrder()) {
            const CRichTextRun* run = line->GetRun(runIndex);
            if (!run)
                continue;
            for (const CRichTextGlyph& glyph : run->Glyphs()) {
                CCharacterPrimitive* character = LayoutCharacterOf(glyph);
                if (!character || !glyph.GetChar())
                    continue;
                if (!character->GetVertexBuffer() && !character->IsGeometryPending())
                    character->AcquireVertexBuffer();
                const double s = character->CharacterObject().GetScaleValue(true);
                const std::array<double, 2> shaping = ShapingOffset(glyph, *character, s, vertical);
                const CRichTextGlyph::Vec3& offset = glyph.GetOffset();
                float box[6];
                character->GetBufferBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
                WrapCell cell;
                cell.ch = glyph.GetChar();
                cell.reach = (vertical ? box[2] : box[1]) * s + (vertical ? offset[1] + shaping[1] : offset[0] + shaping[0]);
                const double advance = AlongAdvance(cell.ch, *character, vertical);
                cell.advance = vertical ? -(advance - offset[1]) : offset[0] + advance;
                cells.push_back(cell);
            }
        }
        if (cells.empty())
            continue;
        size_t lineStart = 0;
        int32_t startChar = cells[0].ch->GetIndex();
        double along = 0.0;
        int32_t breakAt = -1, lastSpace = -1;
        for (size_t k = 0; k < cells.size(); ++k) {
            const CRichTextChar& ch = *cells[k].ch;
            const int32_t index = ch.GetIndex();
            if (index != startChar && !ch.IsLineBreak()) {
                NoteOpportunity(ch, &breakAt, &lastSpace);
                if (Crosses(along + cells[k].reach, available, vertical)
                    && !(ch.IsWhiteSpace() && OnlyBlanksAfter(*text, *line, index))) {
                    const int32_t at = breakAt >= 0 ? breakAt : index;
                    const CRichTextChar* breaking = text->GetChar(at);
                    const int32_t position = breaking && breaking->IsWhiteSpace() ? at + 1 : at;
                    // The rest of the line starts at the first glyph at or
                    // after the break; a break that would not move the
                    // line's start on is no break.
                    size_t next = lineStart + 1;
                    while (next < cells.size() && cells[next].ch->GetIndex() < position)
                        ++next;
                    if (position > startChar && next < cells.size()) {
                        positions.push_back(position);
                        lineStart = next;
                        startChar = cells[next].ch->GetIndex();
                        along = 0.0;
                        breakAt = lastSpace = -1;
                        k = next - 1;
                        continue;
                    }
                }
            }
            along += cells[k].advance;
        }
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}
