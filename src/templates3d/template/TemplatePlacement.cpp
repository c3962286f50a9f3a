// C3DTemplate: where its nodes sit (position and centre keys, moves), the
// font measures that layout reads in scene units, and the box its glyph
// nodes cover.

#include "templates3d/template/Template3D.h"

#include "core/types/FontData.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "templates3d/common/TemplateSubset.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Keys set by the placement: no interpolation of their own, flag 1.
constexpr int32_t kPlacementKeyInterpolation = -1;
constexpr uint32_t kPlacementKeyFlags = 1;
// SetAttributeAllTransforms: overwrite a key at the start.
constexpr int32_t kPlacementOverwriteKey = 2;

constexpr int32_t kPositionAttributes[3] = {static_cast<int32_t>(orvia::attr::XPosition),
                                            static_cast<int32_t>(orvia::attr::YPosition),
                                            static_cast<int32_t>(orvia::attr::ZPosition)};
constexpr int32_t kCenterAttributes[3] = {static_cast<int32_t>(orvia::attr::XCenter),
                                          static_cast<int32_t>(orvia::attr::YCenter),
                                          static_cast<int32_t>(orvia::attr::ZCenter)};

} // namespace

// The scale from a font's text metrics (made at its em square) to its own
// height; 0 when the metrics give no height. A negative height (the em
// height form every RTF font arrives in) counts by its size: metrics in
// scene units are never negative.
double C3DTemplate::GetFontMetricScale(const CFontData& font)
{
    const int32_t metricHeight = font.GetTextMetricsA()->tmHeight;
    if (metricHeight == 0)
        return 0.0;
    return std::abs(static_cast<double>(font.GetEnumLogFont()->elfLogFont.lfHeight) / metricHeight);
}

C3DTemplate* C3DTemplate::FromNode(const CNode* node)
{
    if (!node)
        return nullptr;
    if (auto* own = dynamic_cast<C3DTemplate*>(node->GetPrimitive()))
        return own;
    const CNode* parent = node->GetParent();
    return parent ? dynamic_cast<C3DTemplate*>(parent->GetPrimitive()) : nullptr;
}

int32_t C3DTemplate::GetTemplateFrame() const
{
    const CNode* node = GetOwnerNode();
    return node ? node->GetStartFrame() : GetCurrentFrame();
}

bool C3DTemplate::SetNodePosition(CNode* node, const double* x, const double* y, const double* z)
{
    if (!node)
        return false;
    const double* values[3] = {x, y, z};
    const bool own = node == GetOwnerNode();
    for (int axis = 0; axis < 3; ++axis) {
        if (!values[axis])
            continue;
        if (own) {
            node->SetKeyFrame(kPositionAttributes[axis], node->GetStartFrame(), *values[axis], kPlacementKeyInterpolation,
                              kPlacementKeyFlags, nullptr, false);
        } else {
            node->SetAttributeAllTransforms(kPositionAttributes[axis], *values[axis], kPlacementOverwriteKey);
        }
    }
    return true;
}

bool C3DTemplate::MoveNodeBy(CNode* node, double dx, double dy, double dz)
{
    if (!node)
        return false;
    CAnimationState* state = node->GetAnimationState(GetTemplateFrame(), 0, true);
    if (!state)
        state = node->GetAnimationState(node->GetStartFrame(), 0, true);
    if (!state)
        return false;
    const double offsets[3] = {dx, dy, dz};
    double moved[3];
    for (int axis = 0; axis < 3; ++axis) {
        moved[axis] = state->GetAttribute(kPositionAttributes[axis], false);
        if (offsets[axis] != 0.0)
            moved[axis] += offsets[axis];
    }
    return SetNodePosition(node, &moved[0], &moved[1], &moved[2]);
}

bool C3DTemplate::SetNodeCenter(CNode* node, double x, double y, double z)
{
    if (!node)
        return false;
    int32_t frame = GetTemplateFrame();
    if (!node->IsFrameInRange(frame))
        frame = node->GetStartFrame();
    const double values[3] = {x, y, z};
    bool set = true;
    for (int axis = 0; axis < 3; ++axis)
        set = node->SetKeyFrame(kCenterAttributes[axis], frame, values[axis], kPlacementKeyInterpolation, kPlacementKeyFlags, nullptr,
                                false) && set;
    return set;
}

bool C3DTemplate::GetFontMetrics(const CFontData* font, double* height, double* ascent, double* descent) const
{
    if (!font)
        return false;
    const orvia::NewTextMetricA& metrics = *font->GetTextMetricsA();
    const double factor = GetFontMetricScale(*font) * m_dWorldPerPixel;
    if (height)
        *height = metrics.tmHeight * factor;
    if (ascent)
        *ascent = metrics.tmAscent * factor;
    if (descent)
        *descent = metrics.tmDescent * factor;
    return true;
}

bool C3DTemplate::GetFontLeading(const CFontData* font, double* internalLeading, double* externalLeading) const
{
    if (!font)
        return false;
    const orvia::NewTextMetricA& metrics = *font->GetTextMetricsA();
    const double factor = GetFontMetricScale(*font) * m_dWorldPerPixel;
    if (internalLeading)
        *internalLeading = metrics.tmInternalLeading * factor;
    if (externalLeading)
        *externalLeading = metrics.tmExternalLeading * factor;
    return true;
}

bool C3DTemplate::UpdateBoundingBox()
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    std::array<float, 6> box = GetExtents();
    if (!m_bInitialised || !m_pPara || m_pPara->GetCharCount() == 0) {
        box[0] = box[1] = box[2] = box[3] = 0.0f;
        SetExtents(box.data());
        return false;
    }
    const int32_t lineCount = m_pPara->GetLineCount();
    const int32_t lastLine = m_nWrapLine != -1 ? std::min(m_nWrapLine, lineCount - 1) : lineCount - 1;
    constexpr double kNoExtent = std::numeric_limits<double>::max();
    double minX = kNoExtent, maxX = -kNoExtent, minY = kNoExtent, maxY = -kNoExtent;
    for (int32_t lineIndex = 0; lineIndex <= lastLine; ++lineIndex) {
        const CRichTextLine* line = m_pPara->GetLine(lineIndex);
        C3DTemplateSubset subset(this);
        for (int32_t g = 0; g < line->GetGlyphCount(); ++g)
            subset.Add(m_pPara->GetGlyph(line->GetFirstGlyph() + g));
        double x0 = kNoExtent, x1 = -kNoExtent, y0 = kNoExtent, y1 = -kNoExtent;
        subset.CalculateExtents(&x0, &x1, &y0, &y1, false, false, true);
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    }
    box[0] = minX != kNoExtent ? static_cast<float>(minX) : 0.0f;
    box[1] = maxX != -kNoExtent ? static_cast<float>(maxX) : box[0];
    box[2] = minY != kNoExtent ? static_cast<float>(minY) : 0.0f;
    box[3] = maxY != -kNoExtent ? static_cast<float>(maxY) : box[2];
    box[4] = box[5] = static_cast<float>(C3DTemplateEditor::kDefaultDepth);
    SetExtents(box.data());
    return true;
}

void C3DTemplate::SetBoundingBoxDepth()
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_bInitialised || !m_pPara || m_pPara->GetCharCount() == 0)
        return;
    std::array<float, 6> box = GetExtents();
    box[4] = box[5] = static_cast<float>(C3DTemplateEditor::kDefaultDepth);
    SetExtents(box.data());
}
