// C3DTemplate's software clipping: the glyphs that fall outside the text
// frame at the fit scale, and the lines beyond the row limit, are hidden;
// a line goes whole when one of its characters (other than a separator) is
// outside across the lines. Clipping is for the Static mode: the crawl, the
// roll and the type-on move the text through the frame.

#include "templates3d/template/Template3D.h"

#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/common/TemplateSubset.h"
#include "templates3d/template/JustificationWord.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <vector>

namespace {

// How far past a frame edge a glyph may reach before it counts as outside
// (the layout's rounding).
constexpr double kClipTolerance = 1e-6;

CCharacterPrimitive* ClipCharacterOf(const CRichTextGlyph* glyph)
{
    CNode* node = glyph ? glyph->GetNode() : nullptr;
    return node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
}

bool IsSeparator(const CRichTextChar* ch)
{
    if (!ch)
        return false;
    const char16_t code = ch->GetCode();
    return code == u' ' || code == CRichTextChar::kParagraphEnd || code == CRichTextChar::kSoftLineBreak;
}

// The template node's glyph characters.
std::vector<CCharacterPrimitive*> GlyphCharactersOf(const CNode* owner)
{
    std::vector<CCharacterPrimitive*> characters;
    if (!owner)
        return characters;
    for (CNode* child = owner->GetNextChild(nullptr); child; child = owner->GetNextChild(child)) {
        CPrimitive* primitive = child->GetPrimitive();
        if (primitive && primitive->GetTypeId() == orvia::ptype::Character3D)
            characters.push_back(static_cast<CCharacterPrimitive*>(primitive));
    }
    return characters;
}

} // namespace

bool C3DTemplate::ClipsCharactersAtFrame() const
{
    const int32_t mode = m_editor.GetMode();
    const bool condition = GetJustifyClip() ? m_editor.GetOption(C3DTemplateEditor::kFrameLaidOut) != 0
                                            : mode == C3DTemplateEditor::kCrawl || mode == C3DTemplateEditor::kRoll;
    if (!condition)
        return false;
    const CSceneGraph* scene = GetSceneGraph();
    const bool playing = scene && (scene->IsRunning() || scene->UsesFieldRendering());
    return playing || m_editor.GetOption(C3DTemplateEditor::kClipWhenIdle) != 0;
}

bool C3DTemplate::IsOutsideFrame(const CCharacterPrimitive& character, bool* vertical) const
{
    *vertical = false;
    CNode* node = character.GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(node->GetStartFrame(), 0, true) : nullptr;
    if (!state)
        return false;
    const double x = state->GetAttribute(static_cast<int32_t>(orvia::attr::XPosition), false);
    const double y = state->GetAttribute(static_cast<int32_t>(orvia::attr::YPosition), false);
    float box[6];
    character.GetBufferBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
    const double s = character.CharacterObject().GetScaleValue(true);
    const double scaleW = GetSizeToFitScaleW();
    const double scaleH = GetSizeToFitScaleH();
    const double left = (box[0] * s + x) * scaleW, right = (box[1] * s + x) * scaleW;
    const double bottom = (box[2] * s + y) * scaleH, top = (box[3] * s + y) * scaleH;
    const std::array<double, 4>& frame = m_editor.GetBox();
    const bool outsideX = left < frame[0] - kClipTolerance || right > frame[1] + kClipTolerance;
    const bool outsideY = top > frame[2] + kClipTolerance || bottom < frame[3] - kClipTolerance;
    // Across the lines: Y, or X for vertical text.
    const bool textVertical = IsVerticalText();
    *vertical = textVertical ? outsideX : outsideY;
    return outsideX || outsideY;
}

int32_t C3DTemplate::ApplySoftwareClipping()
{
    if (m_editor.GetMode() != C3DTemplateEditor::kStatic)
        return 0;
    if (!TestFlag(kSoftwareClipped) && !GetJustifyClip() && !TestFlag(kMaxRowsInForce))
        return 0;
    if (!m_pPara)
        return 0;
    for (CCharacterPrimitive* character : GlyphCharactersOf(GetOwnerNode()))
        character->ShowUnclipped();

    CLogger& log = CLogger::Instance();
    const int32_t own = m_nJustification;
    const int32_t referenceY = orvia::justify::Vertical(own) == orvia::justify::kFirstLine ? orvia::justify::kFirstLine
                                                                                           : orvia::justify::kTop;
    const int32_t reference = orvia::justify::Word(orvia::justify::kLeft, referenceY);
    // Only a frame that follows the justification (laid out, with
    // JustifyClip) is where the reference puts it; a frame placed by hand
    // clips the text where it stands.
    const bool frameFollows = GetJustifyClip() && m_editor.GetOption(C3DTemplateEditor::kFrameLaidOut) != 0;
    const bool switched = own != reference && frameFollows;
    if (switched) {
        log.Log(1, "TextOps", "ApplySoftwareClipping Justifying BEGIN %d %d", orvia::justify::kLeft, referenceY);
        MoveToJustification(reference);
        log.Log(1, "TextOps", "ApplySoftwareClipping Justifying END");
    }
    log.Log(1, "TextOps", "ApplySoftwareClipping BEGIN");
    const bool frameClips = GetJustifyClip();
    int32_t clipped = 0;
    for (int32_t lineIndex = m_pPara->GetLineCount() - 1; lineIndex >= 0; --lineIndex) {
        const CRichTextLine* line = m_pPara->GetLine(lineIndex);
        struct Placed
        {
            CCharacterPrimitive* character;
            const CRichTextChar* ch;
            bool outside;
            bool vertical;
        };
        std::vector<Placed> glyphs;
        for (int32_t g = 0; g < line->GetGlyphCount(); ++g) {
            const CRichTextGlyph* glyph = m_pPara->GetGlyph(line->GetFirstGlyph() + g);
            CCharacterPrimitive* character = ClipCharacterOf(glyph);
            if (!character)
                continue;
            CNode* node = character->GetOwnerNode();
            if (!node->GetAnimationState(node->GetStartFrame(), 0, true))
                log.Log(7, "TextOps", "No animation state for character in ApplySoftwareClipping");
            Placed placed{character, glyph->GetChar(), false, false};
            if (frameClips)
                placed.outside = IsOutsideFrame(*character, &placed.vertical);
            glyphs.push_back(placed);
        }
        if (glyphs.empty())
            continue;
        const bool aboveLimit = m_nMaxRows >= 1 && lineIndex >= m_nMaxRows;
        if (aboveLimit)
            log.Log(3, "TextOps", "Line %d above row limit of %d", lineIndex, m_nMaxRows);
        // The line goes whole when a character of it is outside across the
        // lines; a separator only takes a line of its own with it.
        bool hidden = aboveLimit;
        for (const Placed& placed : glyphs) {
            if (placed.outside && placed.vertical && (!IsSeparator(placed.ch) || line->GetGlyphCount() < 2))
                hidden = true;
        }
        bool first = true;
        for (const Placed& placed : glyphs) {
            if (hidden && !aboveLimit && !first && !placed.outside)
                log.Log(3, "TextOps", "Line %d clipped, %s automatically clipped", lineIndex,
                        placed.character->GetOwnerNode()->GetName().c_str());
            first = false;
            if (!hidden && !placed.outside) {
                placed.character->ShowUnclipped();
                continue;
            }
            ++clipped;
            if (hidden || placed.vertical)
                placed.character->HideClippedV();
            else
                placed.character->HideClippedH();
        }
    }
    log.Log(1, "TextOps", "ApplySoftwareClipping END, %d clipped", clipped);
    CommitNodeChanges();
    if (switched)
        MoveToJustification(own);
    return clipped;
}

int32_t C3DTemplate::ResetSoftwareClipping(bool rejustify)
{
    CLogger& log = CLogger::Instance();
    log.Log(1, "TextOps", "ResetSoftwareClipping rejustify=%d", rejustify ? 1 : 0);
    int32_t restored = 0;
    for (CCharacterPrimitive* character : GlyphCharactersOf(GetOwnerNode())) {
        if (!character->IsClippedH() && !character->IsClippedV())
            continue;
        character->ShowUnclipped();
        ++restored;
    }
    SetFlag(kSoftwareClipped, false);
    if (restored > 0 && rejustify) {
        const int32_t wrapFrom = m_nWrapFromLine;
        m_nWrapFromLine = 0;
        RejustifyX(0, -1, false);
        RejustifyY(0, -1, false);
        m_nWrapFromLine = wrapFrom;
    }
    log.Log(1, "TextOps", "ResetSoftwareClipping restored %d chars", restored);
    return restored;
}
