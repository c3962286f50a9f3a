// C3DTemplateSubset: the texture tiling of a template's characters: groups
// of glyphs (words, lines, the selection, the whole block) whose characters
// take texture transforms so that one texture spans the group.

#include "templates3d/common/TemplateSubset.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using TilingTransform = std::array<float, 8>;

constexpr TilingTransform kTilingIdentity{1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};

CCharacterPrimitive* TilingCharacterOf(const CRichTextGlyph& glyph)
{
    CNode* node = glyph.GetNode();
    return node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
}

// The node's state at its start frame, or null.
CAnimationState* TilingStartState(const CRichTextGlyph& glyph)
{
    CNode* node = glyph.GetNode();
    return node ? node->GetAnimationState(node->GetStartFrame(), 0, true) : nullptr;
}

bool TilingHasEdgeStrip(const CCharacterPrimitive& character)
{
    return !character.GetEdgeRing().strips.empty();
}

// A character that divides the text into words: a space or a break.
bool TilingSeparatesWords(const CRichTextChar& c)
{
    return c.GetCode() == ' ' || c.IsBreakOrControl() || c.IsWhiteSpace();
}

} // namespace

bool C3DTemplateSubset::AddCharGlyphs(int32_t index)
{
    const CRichTextPara* text = m_owner ? m_owner->GetPara() : nullptr;
    const CRichTextChar* c = text ? text->GetChar(index) : nullptr;
    if (!c)
        return false;
    bool added = false;
    for (int32_t g = c->GetFirstGlyph(); g >= 0;) {
        CRichTextGlyph* glyph = const_cast<CRichTextPara*>(text)->GetGlyph(g);
        if (!glyph)
            break;
        added |= Add(glyph);
        const int32_t next = glyph->GetNextGlyph();
        g = next > g ? next : -1;   // the chain runs forward only
    }
    return added;
}

bool C3DTemplateSubset::AddChars(int32_t first, int32_t end)
{
    bool added = false;
    for (int32_t index = first; index < end; ++index)
        added |= AddCharGlyphs(index);
    return added;
}

void C3DTemplateSubset::SpanGroup(bool wholeBlock)
{
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    if (!CalculateExtents(&minX, &maxX, &minY, &maxY, false, false, wholeBlock))
        return;
    SpanTexture(minX, minY, maxX - minX, maxY - minY);
}

void C3DTemplateSubset::SpanWords(int32_t first, int32_t end)
{
    const CRichTextPara* text = m_owner ? m_owner->GetPara() : nullptr;
    if (!text || first < 0)
        return;
    const int32_t stop = std::min(end < 0 ? text->GetCharCount() : end, text->GetCharCount());
    int32_t index = first;
    while (index < stop) {
        while (index < stop && TilingSeparatesWords(*text->GetChar(index)))
            ++index;
        const int32_t wordStart = index;
        while (index < stop && !TilingSeparatesWords(*text->GetChar(index)))
            ++index;
        if (index > wordStart) {
            Clear();
            AddChars(wordStart, index);
            SpanGroup(false);
        }
    }
    Clear();
}

void C3DTemplateSubset::SpanLines(int32_t first, int32_t end, bool wholeLines)
{
    const CRichTextPara* text = m_owner ? m_owner->GetPara() : nullptr;
    if (!text || text->GetCharCount() == 0)
        return;
    const int32_t stop = std::min(end < 0 ? text->GetCharCount() : end, text->GetCharCount());
    if (first < 0 || first >= stop)
        return;
    const int32_t firstLine = text->GetLineOfChar(first);
    const int32_t lastLine = text->GetLineOfChar(stop - 1);
    for (int32_t line = firstLine; line >= 0 && line <= lastLine; ++line) {
        Clear();
        if (wholeLines) {
            AddLine(line);
        } else {
            const CRichTextLine* row = text->GetLine(line);
            if (!row)
                continue;
            const int32_t from = std::max(first, row->GetFirstCharIndex());
            const int32_t to = std::min(stop, row->GetFirstCharIndex() + row->GetCharCount());
            AddChars(from, to);
        }
        SpanGroup(false);
    }
    Clear();
}

void C3DTemplateSubset::ApplyTiling(int32_t mode, int32_t first, int32_t end)
{
    Clear();
    switch (mode) {
    case C3DTemplate::kTilingOff:
        AddAllLines();
        ResetTexture(false);
        break;
    case C3DTemplate::kTilingByChar:
        AddAllLines();
        ResetTexture(true);
        break;
    case C3DTemplate::kTilingByWord:
    case C3DTemplate::kTilingSelectionByWord:
    case C3DTemplate::kTilingRangeByWord:
        SpanWords(first, end);
        break;
    case C3DTemplate::kTilingByLine:
        SpanLines(first, end, true);
        break;
    case C3DTemplate::kTilingSelectionByLine:
        SpanLines(first, end, false);
        break;
    case C3DTemplate::kTilingUnscaled: {
        AddAllLines();
        double width = 0.0, height = 0.0;
        double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
        if (m_owner && m_owner->GetUnscaledTextureSpan(&width, &height)
            && CalculateExtents(&minX, &maxX, &minY, &maxY, false, false, true))
            SpanTexture(minX, minY, width, height);
        break;
    }
    case C3DTemplate::kTilingSelection:
        AddChars(first, end);
        SpanGroup(false);
        break;
    case C3DTemplate::kTilingSelectionByChar:
        AddChars(first, end);
        ResetTexture(true);
        break;
    default:   // the whole block: mode 4 and every value above the named ones
        AddAllLines();
        SpanGroup(true);
        break;
    }
    Clear();
}

void C3DTemplateSubset::SpanTexture(double x, double y, double width, double height)
{
    // A rectangle without size spans nothing (it would divide by zero).
    if (!(std::abs(width) > 0.0) || !(std::abs(height) > 0.0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    for (CRichTextGlyph* glyph : *this) {
        CCharacterPrimitive* character = glyph ? TilingCharacterOf(*glyph) : nullptr;
        CAnimationState* state = glyph ? TilingStartState(*glyph) : nullptr;
        if (!character || !state)
            continue;
        const double s = character->CharacterObject().GetScaleValue(true);
        const double px = state->GetAttribute(static_cast<int32_t>(orvia::attr::XPosition), false);
        const double py = state->GetAttribute(static_cast<int32_t>(orvia::attr::YPosition), false);
        float box[4] = {};     // min x, max x, min y, max y
        float strip[4] = {};
        character->GetBufferBox(&box[0], &box[1], &box[2], &box[3], nullptr, nullptr, false);
        const bool edged = TilingHasEdgeStrip(*character);
        character->GetBufferBox(&strip[0], &strip[1], &strip[2], &strip[3], nullptr, nullptr, edged);
        auto set = [&](const float* b, float* out) {
            out[0] = static_cast<float>((b[1] - b[0]) * s / width);
            out[1] = static_cast<float>((b[3] - b[2]) * s / height);
            out[2] = static_cast<float>((b[0] * s + px - x) / width);
            out[3] = static_cast<float>((b[2] * s + py - y) / height);
        };
        TilingTransform transform{};
        set(strip, transform.data());
        set(box, transform.data() + 4);
        character->SetBlockTextureTransform(transform);
    }
}

void C3DTemplateSubset::ResetTexture(bool edgeStrip)
{
    for (CRichTextGlyph* glyph : *this) {
        CCharacterPrimitive* character = glyph ? TilingCharacterOf(*glyph) : nullptr;
        if (!character)
            continue;
        if (!edgeStrip || !TilingHasEdgeStrip(*character)) {
            character->SetBlockTextureTransform(kTilingIdentity);
            continue;
        }
        if (!TilingStartState(*glyph))
            continue;
        float box[4] = {};
        float strip[4] = {};
        character->GetBufferBox(&box[0], &box[1], &box[2], &box[3], nullptr, nullptr, false);
        character->GetBufferBox(&strip[0], &strip[1], &strip[2], &strip[3], nullptr, nullptr, true);
        const float boxWidth = box[1] - box[0];
        const float boxHeight = box[3] - box[2];
        if (!(boxWidth > 0.0f) || !(boxHeight > 0.0f))
            continue;
        TilingTransform transform = kTilingIdentity;
        transform[0] = (strip[1] - strip[0]) / boxWidth;
        transform[1] = (strip[3] - strip[2]) / boxHeight;
        transform[2] = (strip[0] - box[0]) / boxWidth;
        transform[3] = (strip[2] - box[2]) / boxHeight;
        character->SetBlockTextureTransform(transform);
    }
}
