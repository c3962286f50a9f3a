// CCharacterPrimitive: its bounds and extents, and the clip test a
// template's frame puts it to.

#include "templates3d/characters/CharacterPrimitive.h"

#include "gl/Rounding.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/template/JustificationWord.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The box is drawn this much nearer than the glyph, so that it never hides it.
constexpr float kBoundsDepthStep = 0.001f;
constexpr int kClipDecimals = 6;
// What the clip log shows without a state or a glyph.
constexpr double kNoPosition = -9999.999;
constexpr int32_t kNoLine = -1;
// The spacing value that holds a white-space character's stored width.
constexpr int kStoredWidth = 4;

bool IsBlank(int32_t code)
{
    return code == CRichTextChar::kParagraphEnd || code == CRichTextChar::kSoftLineBreak || code == ' ';
}

} // namespace

void CCharacterPrimitive::GetLocalBounds(float bounds[6], CAnimationState* state) const
{
    float box[6];
    GetBufferBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false);
    const auto s = static_cast<float>(m_CharObject.GetScaleValue(true));
    for (int i = 0; i < 6; ++i)
        bounds[i] = box[i] * s;
    const CRichTextGlyph* glyph = GetGlyph();
    const CRichTextChar* ch = glyph ? glyph->GetChar() : nullptr;
    if (ch && IsBlank(m_nCharCode)) {
        // A blank takes its character's advance: its stored space width when
        // it has one, else the glyph's own.
        const C3DTemplate* owner = FindTemplate();
        const bool vertical = owner && owner->IsVerticalText();
        double x = 0.0, y = 0.0;
        GetAdvance(&x, &y);
        const double stored = ch->GetSpacing(kStoredWidth);
        const auto advance = static_cast<float>(stored >= 0.0 ? stored : (vertical ? y : x));
        if (vertical && box[2] == 0.0f && box[3] == 0.0f)
            bounds[3] += advance;
        else if (box[0] == 0.0f && box[1] == 0.0f)
            bounds[1] += advance;
    }
    if (state) {
        const auto x = static_cast<float>(state->GetAttribute(orvia::attr::XPosition, true));
        const auto y = static_cast<float>(state->GetAttribute(orvia::attr::YPosition, true));
        bounds[0] += x;
        bounds[1] += x;
        bounds[2] += y;
        bounds[3] += y;
        bounds[4] -= kBoundsDepthStep;
        bounds[5] -= kBoundsDepthStep;
    }
}

void CCharacterPrimitive::GetExtents(double extents[4], CAnimationState* state)
{
    float bounds[6];
    GetLocalBounds(bounds, state);
    m_Extents = {bounds[0], bounds[1], bounds[3], bounds[2]};
    std::copy(m_Extents.begin(), m_Extents.end(), extents);
}

void CCharacterPrimitive::GetExtentsAtFrame(double extents[4], int32_t frame, int32_t field)
{
    CNode* node = GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr;
    if (!node) {
        std::fill(extents, extents + 4, 0.0);
        return;
    }
    GetExtents(extents, state);
}

bool CCharacterPrimitive::IsClipped(CAnimationState* state, const C3DTemplate& owner, bool precise)
{
    double e[4];
    GetExtents(e, state);
    const std::array<double, 2>& scroll = owner.Editor().GetLastScroll();
    double minX = e[0] + scroll[0], maxX = e[1] + scroll[0], maxY = e[2] + scroll[1], minY = e[3] + scroll[1];
    if (owner.IsSizeToFit()) {
        double scaleX = owner.GetSizeToFitScaleW();
        double scaleY = owner.GetSizeToFitScaleH();
        if (owner.IsVerticalText())
            std::swap(scaleX, scaleY);
        minX *= scaleX;
        maxX *= scaleX;
        maxY *= scaleY;
        minY *= scaleY;
    }
    auto [left, right, top, bottom] = owner.Editor().GetBox();
    precise = precise && owner.GetJustifyClip();
    if (precise) {
        for (double* v : {&minX, &maxX, &maxY, &minY, &left, &right, &top, &bottom})
            *v = RoundToDecimals(*v, kClipDecimals);
    }
    const bool outside = left >= maxX || minX >= right || minY >= top || bottom >= maxY;
    if (!precise)
        return outside;
    CNode* node = GetOwnerNode();
    const std::string name = node ? node->GetName() : std::string();
    const CRichTextGlyph* glyph = GetGlyph();
    const int32_t line = glyph && glyph->GetChar() ? glyph->GetChar()->GetLine() : kNoLine;
    CLogger& log = CLogger::Instance();
    if (minX < left || minX >= right || left >= maxX || right < maxX) {
        const double x = state ? state->GetAttribute(orvia::attr::XPosition, true) : kNoPosition;
        log.Log(7, "TextOps", "%s (line %d) clipped H at %.3f bbox=%.3g,%.3g clip=%.3g,%.3g", name.c_str(), line, x,
                minX, maxX, left, right);
        HideClippedH();
        return true;
    }
    const bool firstLine = orvia::justify::Vertical(owner.GetJustification()) == orvia::justify::kFirstLine;
    const bool topOut = !firstLine && (maxY <= bottom || maxY > top);
    if (topOut || minY < bottom || top <= minY) {
        const double y = state ? state->GetAttribute(orvia::attr::YPosition, true) : kNoPosition;
        log.Log(7, "TextOps", "%s (line %d) clipped V at %.3f bbox=%.3f,%.3f clip=%.3f,%.3f", name.c_str(), line, y,
                maxY, minY, top, bottom);
        HideClippedV();
        return true;
    }
    return false;
}
