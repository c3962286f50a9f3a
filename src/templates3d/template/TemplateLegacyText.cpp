// C3DTemplate::BuildLegacyText: a record older than version 7 stored glyph
// nodes without a paragraph; their text is read back from where the nodes
// stand. A gap wider than a fifth of a glyph's advance is one space; a drop
// of a line is one paragraph break, and every further line height of the
// drop one more.

#include "templates3d/template/Template3D.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"

namespace {

constexpr double kSpaceGapFraction = 0.2;
constexpr char16_t kLegacyBreak = 13;
// A drop never gives more breaks than this (a damaged record may hold any
// position).
constexpr int32_t kMaxBreaksPerDrop = 256;

struct LegacyGlyph
{
    const CCharacterPrimitive* character = nullptr;
    double x = 0.0;
    double y = 0.0;
};

LegacyGlyph ReadLegacyGlyph(CNode* child, bool first)
{
    LegacyGlyph glyph;
    glyph.character = dynamic_cast<const CCharacterPrimitive*>(child->GetPrimitive());
    CAnimationState* state = child->GetAnimationState(first ? 0 : child->GetStartFrame(), 0, true);
    if (state) {
        glyph.x = state->GetAttribute(static_cast<int32_t>(orvia::attr::XPosition), false);
        glyph.y = state->GetAttribute(static_cast<int32_t>(orvia::attr::YPosition), false);
    }
    return glyph;
}

// How many breaks a drop of `dy` makes with line metrics A and D: one for
// the first A, one for every further A + D. With no metrics (no font data)
// a drop is one break: the count must end.
int32_t BreaksForDrop(double dy, double ascent, double descent)
{
    if (ascent + descent <= 0.0)
        return dy > 0.0 ? 1 : 0;
    if (dy < ascent)
        return 0;
    int32_t breaks = 1;
    for (double rest = dy - ascent; rest >= ascent + descent && breaks < kMaxBreaksPerDrop; rest -= ascent + descent)
        ++breaks;
    return breaks;
}

} // namespace

QString C3DTemplate::BuildLegacyText() const
{
    QString text;
    double ascent = 0.0, descent = 0.0;
    if (m_pDefaultChar)
        GetFontMetrics(m_pDefaultChar->GetFontData(), nullptr, &ascent, &descent);
    const CNode* owner = GetOwnerNode();
    CNode* child = owner ? owner->GetNextChild(nullptr) : nullptr;
    if (!child)
        return text;
    // `before` is the child just before; `previous` the last character's
    // position (a child that is no character leaves it as it was).
    LegacyGlyph before = ReadLegacyGlyph(child, true);
    LegacyGlyph previous = before;
    for (CNode* next = owner->GetNextChild(child); next; next = owner->GetNextChild(next)) {
        const LegacyGlyph current = ReadLegacyGlyph(next, false);
        double advance = 0.0;
        if (before.character) {
            text.append(QChar(static_cast<char16_t>(before.character->GetCharCode())));
            before.character->GetAdvance(&advance, nullptr);
        }
        before = current;
        if (!current.character)
            continue;
        const double dx = current.x - previous.x;
        const double dy = previous.y - current.y;
        if (advance * kSpaceGapFraction < dx - advance)
            text.append(QChar(u' '));
        text.append(QString(BreaksForDrop(dy, ascent, descent), QChar(kLegacyBreak)));
        previous = current;
    }
    if (before.character)
        text.append(QChar(static_cast<char16_t>(before.character->GetCharCode())));
    return text;
}
