// C3DTemplateSubset's geometry: the box its glyphs cover, moving them in the
// layout and on their nodes, and committing layout positions to the nodes.
// Along is X for horizontal text and Y for vertical text; across the other.

#include "templates3d/common/TemplateSubset.h"

#include "core/types/FontData.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kSubsetNoExtent = std::numeric_limits<double>::max();
// SetAttributeAllTransforms: overwrite a key at the start.
constexpr int32_t kSubsetOverwriteKey = 2;

bool IsGlyphClipped(const CRichTextGlyph& glyph, const CCharacterPrimitive* character)
{
    const CRichTextChar* ch = glyph.GetChar();
    if (ch && (ch->GetClipped() & (CRichTextChar::kClippedHorizontally | CRichTextChar::kClippedVertically)))
        return true;
    return character && (character->IsClippedH() || character->IsClippedV());
}

// A glyph's place written into its node: the key at the start of each of
// its transformations. A node with one transformation that has the key (the
// usual glyph node) has it written in place, and not at all when it holds
// the value already: an edit moves only the glyphs after it along the line,
// and a line's glyphs keep their row. Any other node goes the general way.
void SubsetCommitPlace(CNode& node, int32_t attribute, double value)
{
    if (node.GetTransformationCount() == 1) {
        if (CTransformation* only = node.GetActiveTransformation()) {
            KeyFrame key;
            if (only->GetKeyData(attribute, 0, key)) {
                if (key.value == value)
                    return;
                key.value = value;
                if (only->SetKeyData(attribute, 0, key))
                    return;
            }
        }
    }
    node.SetAttributeAllTransforms(attribute, value, kSubsetOverwriteKey);
}

// A glyph's node holds a 3D character (type 1, made only as a
// CCharacterPrimitive): told by its type, which the layout asks for every
// glyph of every pass, without a dynamic cast.
CCharacterPrimitive* SubsetCharacterOf(const CRichTextGlyph& glyph)
{
    CNode* node = glyph.GetNode();
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->GetTypeId() == orvia::ptype::Character3D ? static_cast<CCharacterPrimitive*>(primitive)
                                                                            : nullptr;
}

// The node's X and Y at the template's frame, else at the node's start, else (0, 0).
void SubsetNodePosition(CNode* node, int32_t templateFrame, double* x, double* y)
{
    CAnimationState* state = node->GetAnimationState(templateFrame, 0, true);
    if (!state)
        state = node->GetAnimationState(node->GetStartFrame(), 0, true);
    *x = state ? state->GetAttribute(static_cast<int32_t>(orvia::attr::XPosition), false) : 0.0;
    *y = state ? state->GetAttribute(static_cast<int32_t>(orvia::attr::YPosition), false) : 0.0;
}

// The index of the text's closing paragraph break when its line shows; -1 otherwise.
int32_t SubsetTrailingBreak(const C3DTemplate& owner)
{
    const CRichTextPara* text = owner.GetPara();
    if (!text || text->GetCharCount() < 2)
        return -1;
    const CRichTextChar* last = text->GetChar(text->GetCharCount() - 1);
    if (!last || last->GetCode() != CRichTextChar::kParagraphEnd)
        return -1;
    const CRichTextLine* line = text->GetLine(last->GetLine());
    if (!line)
        return -1;
    const CRichTextGlyph* glyph = text->GetGlyph(last->GetFirstGlyph());
    const CCharacterPrimitive* character = glyph ? SubsetCharacterOf(*glyph) : nullptr;
    const uint8_t clipped = last->GetClipped();
    const bool h = (clipped & CRichTextChar::kClippedHorizontally) || (character && character->IsClippedH());
    const bool v = (clipped & CRichTextChar::kClippedVertically) || (character && character->IsClippedV());
    // A line's set of clipped characters never holds its breaks: a break on
    // a line of its own that the clipping hid counts by its own flag.
    if (!line->GetClippedChars().empty() || v) {
        CLogger::Instance().Log(3, "TextOps", "Ignoring clipped Trailing newline %d on line %d", last->GetIndex(),
                                last->GetLine());
        return -1;
    }
    CLogger::Instance().Log(1, "TextOps", "Trailing newline %d (H=%d,V=%d) on line %d", last->GetIndex(), h ? 1 : 0,
                            v ? 1 : 0, last->GetLine());
    return last->GetIndex();
}

} // namespace

bool C3DTemplateSubset::CalculateExtents(double* minX, double* maxX, double* minY, double* maxY, bool modelPositions,
                                         bool firstLineRule, bool trailingNewlineRule) const
{
    if (empty())
        return false;
    const C3DTemplate& owner = *m_owner;
    const bool vertical = owner.IsVerticalText();
    const bool firstLine = firstLineRule &&
                           owner.GetVerticalJustification() == C3DTemplate::kFirstLineJustification;
    const bool noBreakExtents = owner.HasNoBreakExtents();
    const int32_t trailing = (trailingNewlineRule && !firstLine && !noBreakExtents) ? SubsetTrailingBreak(owner) : -1;
    const int32_t templateFrame = owner.GetTemplateFrame();
    const CRichTextPara* text = owner.GetPara();

    double x0 = kSubsetNoExtent, x1 = -kSubsetNoExtent, y0 = kSubsetNoExtent, y1 = -kSubsetNoExtent;
    bool measured = false;
    bool seenGlyph = false;
    double largestAcross = 0.0;
    for (const CRichTextGlyph* glyph : *this) {
        if (!glyph)
            continue;
        CCharacterPrimitive* character = SubsetCharacterOf(*glyph);
        if (IsGlyphClipped(*glyph, character)) {
            if (CNode* node = glyph->GetNode()) {
                CLogger::Instance().Log(3, "TextOps", "Char %s (line %d) clipped in Subset::CalculateExtents",
                                        node->GetName().c_str(), glyph->GetChar() ? glyph->GetChar()->GetLine() : -1);
            }
            continue;
        }
        const double across = vertical ? glyph->GetOffset()[0] : glyph->GetOffset()[1];
        largestAcross = std::max(largestAcross, across);
        if (!character)
            continue;
        measured = true;

        const CRichTextChar* ch = glyph->GetChar();
        double advX = 0.0, advY = 0.0;
        character->GetAdvance(&advX, &advY);
        bool noAlong = false, noAcross = false;
        double ascent = 0.0, descent = 0.0;
        if (!ch || !ch->IsBreakOrControl()) {
            seenGlyph = true;
        } else {
            double& alongAdvance = vertical ? advY : advX;
            double& acrossAdvance = vertical ? advX : advY;
            if (!ch->IsLineBreak())
                alongAdvance = ch->GetSpacing(4);   // the space pair's world width
            double height = 0.0;
            if (!owner.GetFontMetrics(character->GetFontData(), &height, &ascent, &descent))
                ascent = descent = 0.0;
            if (seenGlyph && ch->IsLineBreak()) {
                noAlong = true;
                alongAdvance = 0.0;
            }
            if (noBreakExtents) {
                ascent = 0.0;
                noAcross = true;
                const CRichTextLine* line = text ? text->GetLine(ch->GetLine()) : nullptr;
                if (!line || line->GetCharCount() < 2)
                    noAlong = true;
            }
            acrossAdvance = ascent;
        }

        double x = 0.0, y = 0.0;
        if (modelPositions) {
            x = glyph->GetPosition()[0];
            y = glyph->GetPosition()[1];
        } else {
            SubsetNodePosition(glyph->GetNode(), templateFrame, &x, &y);
        }
        float box[6];
        character->GetBufferBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
        const double s = character->CharacterObject().GetScaleValue(true);
        double lead = 0.0;
        if (firstLine) {
            lead = across;
            const CFontData* font = character->GetFontData();
            const uint32_t unitsPerEm = font ? font->GetEMSquare() : 0;
            // A font without an em square has no design units to convert from.
            if (unitsPerEm != 0) {
                const double fontUnits = vertical ? glyph->GetShapeOffsetX() : glyph->GetShapeOffsetY();
                lead += fontUnits * character->CharacterObject().GetScale().y * s / unitsPerEm;
            }
        }
        if (!vertical) {
            if (!noAlong) {
                x0 = std::min(x0, box[0] * s + x);
                x1 = std::max(x1, box[0] * s + x + advX);
            }
            if (!noAcross) {
                const double bottom = firstLine ? y - lead : box[2] * s + y;
                y0 = std::min(y0, bottom);
                y1 = std::max(y1, bottom + advY);
            }
        } else {
            if (!noAlong) {
                y1 = std::max(y1, box[3] * s + y);
                y0 = std::min(y0, box[3] * s + y - advY);
            }
            if (!noAcross) {
                const double left = firstLine ? x - lead : box[0] * s + x;
                x0 = std::min(x0, left);
                x1 = std::max(x1, left + advX);
            }
        }
        if (ch && trailing >= 0 && ch->GetIndex() == trailing) {
            const double below = descent >= 0.0 ? ascent + descent + largestAcross : ascent + largestAcross;
            if (!vertical)
                y0 = box[2] * s + y - below;
            else
                x0 = box[0] * s + x - below;
        }
    }
    *minX = x0;
    *maxX = x1;
    *minY = y0;
    *maxY = y1;
    return measured;
}

bool C3DTemplateSubset::OffsetPositions(double dx, double dy, double dz)
{
    if (dx == 0.0 && dy == 0.0 && dz == 0.0)
        return false;
    for (CRichTextGlyph* glyph : *this) {
        if (!glyph)
            continue;
        CRichTextGlyph::Vec3 position = glyph->GetPosition();
        position[0] += dx;
        position[1] += dy;
        position[2] += dz;
        glyph->SetPosition(position);
    }
    return true;
}

bool C3DTemplateSubset::MoveBy(double dx, double dy, double dz, bool moveOffsets)
{
    OffsetPositions(dx, dy, dz);
    bool moved = true;
    for (CRichTextGlyph* glyph : *this) {
        if (glyph && glyph->GetNode())
            moved = m_owner->MoveNodeBy(glyph->GetNode(), dx, dy, dz) && moved;
    }
    if (moveOffsets) {
        const bool vertical = m_owner->IsVerticalText();
        bool first = true;
        for (CRichTextGlyph* glyph : *this) {
            if (!glyph)
                continue;
            CRichTextGlyph::Vec3 offset = glyph->GetOffset();
            offset[0] += (first || vertical) ? dx : 0.0;
            offset[1] += (first || !vertical) ? dy : 0.0;
            offset[2] += dz;
            glyph->SetOffset(offset);
            first = false;
        }
    }
    return moved;
}

void C3DTemplateSubset::CommitX()
{
    for (CRichTextGlyph* glyph : *this) {
        if (glyph && glyph->GetNode())
            SubsetCommitPlace(*glyph->GetNode(), orvia::attr::XPosition, glyph->GetPosition()[0]);
    }
}

void C3DTemplateSubset::CommitY()
{
    for (CRichTextGlyph* glyph : *this) {
        if (glyph && glyph->GetNode())
            SubsetCommitPlace(*glyph->GetNode(), orvia::attr::YPosition, glyph->GetPosition()[1]);
    }
}
