// C3DTemplate: the spacing values its characters carry: the width of a
// space measured from the font's own space glyph (in scene units and in
// output pixels), the template's default kerning, leading and space width,
// and how new characters are seeded with them before the text is laid out.
//
// A character's five spacing values are its kerning in pixels, its leading
// pair and its space pair, each pair in pixels and in scene units. A space
// pair of -1 is unset: the layout then advances a white-space character by
// its glyph.

#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateTextState.h"

#include "core/types/FontData.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/GlyphSource.h"
#include "text/fonts/FontFace.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <cmath>
#include <cstdlib>

namespace {

// The five spacing values of a character: kerning, the leading pair (1, 2)
// and the space pair.
constexpr int kSpacingKerning = 0;
constexpr int kSpacingSpacePixels = 3;
constexpr int kSpacingSpaceWorld = 4;
constexpr double kSpacingUnset = -1.0;

// The symbol character set: its fonts have no space worth measuring.
constexpr uint8_t kSpaceSymbolCharSet = 2;
// A font turned to run downwards (orientation 270 degrees, no escapement)
// advances by its glyph's height.
constexpr int32_t kSpacingDownwardOrientation = 2700;
constexpr char32_t kSpacingSpaceCode = 32;

// The character's glyph that carries its spacing values: the one marked as
// lead, else its first.
CRichTextGlyph* SpacingLeadGlyph(CRichTextPara& text, const CRichTextChar& c)
{
    for (int32_t g = c.GetFirstGlyph(); g >= 0 && g <= c.GetLastGlyph(); ++g) {
        if (CRichTextGlyph* glyph = text.GetGlyph(g); glyph && glyph->IsLeadGlyph())
            return glyph;
    }
    return text.GetGlyph(c.GetFirstGlyph());
}

CCharacterPrimitive* SpacingPrimitiveOf(const CRichTextGlyph* glyph)
{
    CNode* node = glyph ? glyph->GetNode() : nullptr;
    return node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
}

CFontData* SpacingFontOf(const CRichTextPara& text, const CRichTextChar& c)
{
    CCharacterPrimitive* character = SpacingPrimitiveOf(text.GetGlyph(c.GetFirstGlyph()));
    return character ? character->GetFontData() : nullptr;
}

// The index after the character's glyph cluster: characters that share
// glyphs are treated once.
int32_t SpacingNextCluster(const CRichTextPara& text, int32_t index)
{
    const CRichTextChar* c = text.GetChar(index);
    if (!c)
        return index + 1;
    const CRichTextGlyph* last = text.GetGlyph(c->GetLastGlyph());
    const CRichTextChar* lastChar = last ? last->GetChar() : nullptr;
    return lastChar && lastChar->GetIndex() > index ? lastChar->GetIndex() + 1 : index + 1;
}

// Writes the values into every character of the cluster that starts at index.
void SetClusterSpacing(CRichTextPara& text, int32_t index, int first, int count, const double* values)
{
    const int32_t end = SpacingNextCluster(text, index);
    for (int32_t i = index; i < end; ++i) {
        if (CRichTextChar* c = text.GetChar(i)) {
            for (int k = 0; k < count; ++k)
                c->SetSpacing(first + k, values[k]);
        }
    }
}

void SetSpacePair(CRichTextPara& text, int32_t index, double pixels, double world)
{
    const double pair[2] = {pixels, world};
    SetClusterSpacing(text, index, kSpacingSpacePixels, 2, pair);
}

void CopySpacing(CRichTextPara& text, int32_t index, const CRichTextChar& from)
{
    double values[CRichTextChar::kSpacingCount];
    for (int k = 0; k < CRichTextChar::kSpacingCount; ++k)
        values[k] = from.GetSpacing(k);
    SetClusterSpacing(text, index, 0, CRichTextChar::kSpacingCount, values);
}

// The first and last character whose first glyph lies in the run of the
// character's first glyph.
void SpacingRunBounds(const CRichTextPara& text, int32_t index, int32_t* start, int32_t* end)
{
    const auto runOf = [&text](int32_t i) -> const CRichTextRun* {
        const CRichTextChar* c = text.GetChar(i);
        const CRichTextGlyph* glyph = c ? text.GetGlyph(c->GetFirstGlyph()) : nullptr;
        return glyph ? glyph->GetRun() : nullptr;
    };
    const CRichTextRun* run = runOf(index);
    *start = *end = index;
    if (!run)
        return;
    while (*start > 0 && runOf(*start - 1) == run)
        --*start;
    while (text.GetChar(*end + 1) && runOf(*end + 1) == run)
        ++*end;
}

double SpacingNodeX(CNode& node)
{
    const int32_t frame = node.GetStartFrame();
    CAnimationState* state = node.GetAnimationState(frame, 0, true);
    return state ? state->GetAttribute(static_cast<int32_t>(orvia::attr::XPosition), false) : 0.0;
}

} // namespace

bool C3DTemplate::GetSpaceWidth(int32_t index, CFontData* font, double* worldWidth, double* pixelWidth, bool edgeAllowance)
{
    if (!worldWidth && !pixelWidth)
        return false;
    const CCharacterPrimitive* textObject = m_pDefaultChar.get();
    bool ownVertical = false;
    CRichTextPara* text = m_pPara.get();
    if (const CRichTextChar* c = text ? text->GetChar(index) : nullptr) {
        if (const CCharacterPrimitive* character = SpacingPrimitiveOf(text->GetGlyph(c->GetFirstGlyph()))) {
            textObject = character;
            ownVertical = character->CharacterObject().Vertical() != 0;
            // A symbol font's space says nothing of the text's spacing: the
            // default font stands in.
            if (!font) {
                CFontData* own = character->GetFontData();
                if (own && own->GetEnumLogFont()->elfLogFont.lfCharSet != kSpaceSymbolCharSet)
                    font = own;
            }
        }
    }
    if (!textObject)
        return false;
    if (!font)
        font = m_pDefaultChar && m_pDefaultChar->GetFontData() ? m_pDefaultChar->GetFontData()
                                                               : CCharacterPrimitive::GetDefaultFontData();
    if (!font)
        return false;
    const std::shared_ptr<orvia::FontFace> face = orvia::GlyphSource::FaceOf(font);
    if (!face || face->UnitsPerEm() <= 0)
        return false;

    const CVector scale = textObject->CharacterObject().GetScale();
    const bool vertical = IsVerticalText() != ownVertical;
    const orvia::LogFontA& logFont = font->GetEnumLogFont()->elfLogFont;
    // The advance in ems: a face advances down the line by one em.
    double advance = 0.0;
    double factor = scale.x;
    if (vertical || (logFont.lfOrientation == kSpacingDownwardOrientation && logFont.lfEscapement == 0)) {
        advance = 1.0;
        factor = scale.y;
    } else {
        advance = static_cast<double>(face->GlyphAdvance(face->GlyphForCodepoint(kSpacingSpaceCode))) / face->UnitsPerEm();
    }
    double w = advance * factor;
    // The edge lies around the glyph in mesh units, whatever its scale.
    if (edgeAllowance) {
        const double edge = textObject->GetEdgeWidth();
        if (edge > 0.0)
            w += 2.0 * edge * (factor < 0.0 ? -1.0 : 1.0);
    }
    // Glyphs stand at their font's size in the scene, one unit per em until
    // the view scale is measured; the space does too.
    const double glyphScale = GetGlyphScale(font);
    w *= glyphScale > 0.0 && std::isfinite(glyphScale) ? glyphScale : 1.0;
    if (worldWidth)
        *worldWidth = w;
    if (pixelWidth)
        *pixelWidth = w * GetScreenScale(vertical, false);
    m_text->lastUsed = {m_text->kerning, -m_text->leading, m_text->spaceWidth};
    return true;
}

double C3DTemplate::RefreshSpaceWidth()
{
    double pixels = m_text->spaceWidth;
    GetSpaceWidth(-1, nullptr, nullptr, &pixels, true);
    m_text->spaceWidth = pixels;
    m_text->lastUsed = {m_text->kerning, -m_text->leading, pixels};
    return pixels;
}

int32_t C3DTemplate::AssignSpaceAdvances(bool fromNeighbours)
{
    CRichTextPara* text = m_pPara.get();
    if (!text)
        return 0;
    double world = 0.0, pixels = 0.0;
    const CFontData* lastFont = nullptr;
    const int32_t count = text->GetCharCount();
    for (int32_t i = 0; i < count; i = SpacingNextCluster(*text, i)) {
        const CRichTextChar* c = text->GetChar(i);
        CRichTextGlyph* g = c ? SpacingLeadGlyph(*text, *c) : nullptr;
        if (!c || c->GetSpacing(kSpacingSpacePixels) != kSpacingUnset)
            continue;
        bool fromGap = false;
        if (fromNeighbours && c->GetCode() == kSpacingSpaceCode) {
            const CRichTextChar* p = text->GetChar(i - 1);
            const CRichTextChar* n = text->GetChar(SpacingNextCluster(*text, i));
            CRichTextGlyph* pg = p ? text->GetGlyph(p->GetFirstGlyph()) : nullptr;
            CRichTextGlyph* ng = n ? text->GetGlyph(n->GetFirstGlyph()) : nullptr;
            CCharacterPrimitive* pc = SpacingPrimitiveOf(pg);
            if (pc && ng && ng->GetNode() && p->GetLine() == n->GetLine()) {
                double advance = 0.0;
                pc->GetAdvance(&advance, nullptr);
                const double gap = SpacingNodeX(*ng->GetNode()) - (advance + SpacingNodeX(*pg->GetNode()));
                if (g)
                    SetSpacePair(*text, i, gap * GetScreenScale(false, false), gap);
                fromGap = true;
            }
        }
        if (fromGap)
            continue;
        CFontData* font = SpacingFontOf(*text, *c);
        if (font != lastFont) {
            lastFont = font;
            if (GetSpaceWidth(i, nullptr, &world, &pixels, false)) {
                m_text->spaceWidth = pixels;
                m_text->lastUsed = {m_text->kerning, -m_text->leading, pixels};
            }
        }
        if (g)
            SetSpacePair(*text, i, pixels, world);
    }
    if (!m_text->spaceWidthCached) {
        m_text->lastMeasuredSpaceWidth = pixels;
        if (count > 0)
            m_text->spaceWidthCached = true;
    }
    return count;
}

bool C3DTemplate::ApplySpaceWidth(int32_t from, int32_t to, double width, bool useGivenWidth)
{
    CRichTextPara* text = m_pPara.get();
    if (!text || to < from)
        return false;
    double pixels = 0.0, world = 0.0;
    if (useGivenWidth) {
        pixels = width;
        world = width * GetScreenScale(false, true) * 0.1;
    }
    // A single index writes from the next character to the end of its run;
    // a range writes the whole runs it touches.
    const bool runEndOnly = from == to;
    int32_t index = runEndOnly ? from + 1 : from;
    const CFontData* lastFont = nullptr;
    do {
        if (!text->GetChar(index)) {
            if (index == text->GetCharCount()) {
                m_text->spaceWidthCached = true;
                m_text->lastMeasuredSpaceWidth = width;
            }
            return true;
        }
        int32_t runStart = index, runEnd = index;
        SpacingRunBounds(*text, index, &runStart, &runEnd);
        if (runEndOnly && runStart == index)
            return false;
        for (int32_t i = runEndOnly ? index : runStart; i <= runEnd; ++i) {
            const CRichTextChar* member = text->GetChar(i);
            if (!member)
                continue;
            if (!useGivenWidth) {
                CFontData* font = SpacingFontOf(*text, *member);
                if (font != lastFont) {
                    lastFont = font;
                    GetSpaceWidth(i, font, &world, &pixels, false);
                }
            }
            SetSpacePair(*text, i, pixels, world);
        }
        index = runEnd + 1;
    } while (!runEndOnly && index < to);
    return true;
}

void C3DTemplate::SeedGlyphMetrics(CRichTextPara* newText, const CRichTextPara* oldText, uint32_t flags, int32_t first,
                                   int32_t last)
{
    if (!newText || flags == 0)
        return;
    TextState& spacing = *m_text;
    const bool vertical = IsVerticalText();
    double kerning = spacing.kerning * GetScreenScale(vertical, true) * 0.1;
    if (vertical)
        kerning = -kerning;
    const double worldLeading = spacing.leading * GetScreenScale(!vertical, true) * 0.1;

    // The template's space pair.
    double spacePixels = kSpacingUnset, spaceWorld = kSpacingUnset;
    if (spacing.spaceWidthCached) {
        spacePixels = spacing.spaceWidth;
        spaceWorld = spacePixels * GetScreenScale(false, true) * 0.1;
    } else if (GetSpaceWidth(0, nullptr, &spaceWorld, &spacePixels, true)) {
        spacing.spaceWidth = spacePixels;
        spacing.lastMeasuredSpaceWidth = spacePixels;
        // A width measured before the view scale is known is 0 pixels: it
        // is measured again once the scale is there, rather than kept.
        spacing.spaceWidthCached = spacePixels > 0.0;
        spacing.lastUsed = {spacing.kerning, -spacing.leading, spacePixels};
    } else {
        spacePixels = spaceWorld = kSpacingUnset;
    }

    const int32_t begin = first < 0 ? 0 : first;
    const int32_t end = last < 0 ? newText->GetCharCount() : last;
    const CFontData* lastFont = nullptr;
    int32_t lastLine = -1;
    for (int32_t i = begin; i < end; i = SpacingNextCluster(*newText, i)) {
        CRichTextChar* c = newText->GetChar(i);
        if (!c)
            continue;
        const CRichTextChar* old = oldText ? oldText->GetChar(i) : nullptr;
        CRichTextGlyph* g = SpacingLeadGlyph(*newText, *c);
        const CRichTextGlyph* og = nullptr;
        if (old && old->GetCode() == c->GetCode()) {
            og = oldText->GetGlyph(old->GetFirstGlyph());
            for (int32_t k = old->GetFirstGlyph(); k >= 0 && k <= old->GetLastGlyph(); ++k) {
                if (const CRichTextGlyph* lead = oldText->GetGlyph(k); lead && lead->IsLeadGlyph()) {
                    og = lead;
                    break;
                }
            }
            if (c->GetLine() != lastLine) {
                lastLine = c->GetLine();
                CRichTextLine* line = newText->GetLine(c->GetLine());
                const CRichTextLine* oldLine = oldText->GetLine(old->GetLine());
                if (line && oldLine) {
                    CRichTextLine::Vec3 origin = line->GetOrigin();
                    for (int axis = 0; axis < 3; ++axis)
                        origin[axis] += oldLine->GetOrigin()[axis];
                    line->SetOrigin(origin);
                }
            }
        }
        if (!g)
            continue;
        if (og && og->GetGlyphId() == g->GetGlyphId()) {
            CRichTextGlyph::Vec3 offset = g->GetOffset();
            for (int axis = 0; axis < 3; ++axis)
                offset[axis] += og->GetOffset()[axis];
            g->SetOffset(offset);
            CopySpacing(*newText, i, *old);
            continue;
        }
        bool spaceSet = false;
        if (flags & kSeedSpacePerFont) {
            CFontData* font = SpacingFontOf(*newText, *c);
            if (font != lastFont) {
                lastFont = font;
                double world = 0.0, pixels = 0.0;
                if (GetSpaceWidth(i, font, &world, &pixels, true)) {
                    spacePixels = pixels;
                    spaceWorld = world;
                    spacing.spaceWidth = pixels;
                    spacing.lastUsed = {spacing.kerning, -spacing.leading, pixels};
                }
            }
            if (spacePixels != kSpacingUnset) {
                SetSpacePair(*newText, i, spacePixels, spaceWorld);
                spaceSet = true;
            }
        }
        if (flags & kSeedDefaults) {
            CRichTextGlyph::Vec3 offset = g->GetOffset();
            offset[vertical ? 1 : 0] += kerning;
            g->SetOffset(offset);
            const double values[3] = {spacing.kerning, spacing.leading, worldLeading};
            SetClusterSpacing(*newText, i, kSpacingKerning, 3, values);
            if (!spaceSet && spacePixels != kSpacingUnset)
                SetSpacePair(*newText, i, spacePixels, spaceWorld);
        } else if (flags & kSeedFromPrevious) {
            const CRichTextPara* source = oldText ? oldText : newText;
            const CRichTextChar* prev = source->GetChar(i - 1);
            if (c->GetCode() == CRichTextChar::kParagraphEnd && prev && prev->GetCode() == CRichTextChar::kSoftLineBreak)
                prev = newText->GetChar(i - 1);
            if (prev) {
                if (const CRichTextGlyph* pg = source->GetGlyph(prev->GetFirstGlyph()))
                    g->SetOffset(pg->GetOffset());
                const CRichTextChar copied = *prev;
                CopySpacing(*newText, i, copied);
            } else {
                CFontData* font = SpacingFontOf(*newText, *c);
                double world = spaceWorld, pixels = spacePixels;
                if (font != lastFont) {
                    lastFont = font;
                    GetSpaceWidth(i, font, &world, &pixels, true);
                }
                if (pixels != kSpacingUnset)
                    SetSpacePair(*newText, i, pixels, world);
            }
        }
    }
    if (end >= newText->GetCharCount())
        spacing.measured = {spacing.kerning, spacing.leading, spacePixels};
}
