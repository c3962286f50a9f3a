#include "ui/colour/ColorPickerTarget.h"

#include "ui/controls/FillButton.h"

#include "objects2d/background/Background.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "templates3d/edge/EdgeBorder.h"

namespace orvia::ui {

namespace {

// The four corners of a ramp are its anchors 0, 3, 6 and 9 (top-left,
// bottom-left, bottom-right, top-right), the edge effect's corners 0 to 3.
constexpr int kPickerTargetCorners = 4;
constexpr int kPickerTargetCornerStride = 3;
constexpr float kPickerTargetPercent = 0.01f;
constexpr float kPickerTargetByte = 255.0f;

float PickerTargetChannel(uint32_t bgr, int shift)
{
    return static_cast<float>((bgr >> shift) & 0xFF) / kPickerTargetByte;
}

} // namespace

void CColorPickerTarget::Clear()
{
    m_effect = nullptr;
    m_checker = nullptr;
    m_fillButton = nullptr;
}

bool CColorPickerTarget::ApplyToTarget(const PickedColour& colour, bool sceneRequired, bool commitUndo)
{
    static_cast<void>(sceneRequired);
    static_cast<void>(commitUndo);
    if (m_effect) {
        ApplyToEdgeEffect(colour);
        return false;
    }
    if (m_checker && colour.solid)
        m_checker(colour.bgr);
    return false;
}

void CColorPickerTarget::ApplyToEdgeEffect(const PickedColour& colour) const
{
    if (m_effect->GetKind() != kEdgeBorderEffectKind)
        return;
    auto* edge = dynamic_cast<C3DEdgeBorder*>(m_effect);
    if (!edge)
        return;
    for (int corner = 0; corner < kPickerTargetCorners; ++corner) {
        uint32_t bgr = colour.bgr;
        float opacity = (100.0f - colour.transparency) * kPickerTargetPercent;
        if (!colour.solid) {
            const AnchorInformation& anchor = colour.anchors[static_cast<std::size_t>(corner * kPickerTargetCornerStride)];
            bgr = anchor.Color();
            opacity = static_cast<float>(anchor.alpha) / kPickerTargetByte;
        }
        edge->SetCornerColour(corner, PickerTargetChannel(bgr, 0), PickerTargetChannel(bgr, 8),
                              PickerTargetChannel(bgr, 16), opacity);
    }
}

bool CColorPickerTarget::FinishAtOk(const PickedColour& colour)
{
    ApplyToTarget(colour, false, true);
    if (!m_fillButton)
        return true;
    if (!m_fillButton->TakeRampFromColorPicker(colour))
        return false;
    m_fillButton->OnColorPickerOK();
    return true;
}

std::unique_ptr<CBackground> CColorPickerTarget::MakeBackground(const PickedColour& colour, int32_t parameter)
{
    auto background = std::make_unique<CBackground>(CBackground::kRamp, static_cast<uint32_t>(parameter), 1.0f);
    background->SetRamp(colour.anchors, kDrawCorners);
    return background;
}

} // namespace orvia::ui
