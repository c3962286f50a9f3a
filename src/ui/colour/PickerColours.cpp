#include "ui/colour/PickerColours.h"

#include <cmath>

namespace orvia::ui {

namespace {

constexpr std::size_t kPickerColoursStride = 3;
constexpr float kPickerColoursPercent = 100.0f;
constexpr float kPickerColoursByte = 255.0f;

} // namespace

PickedColour PickedFromDialog(const CColorDlg::Colours& colours)
{
    PickedColour picked;
    picked.solid = colours.single;
    picked.bgr = colours.single ? colours.singleColour : colours.gradient[0];
    picked.transparency = static_cast<float>(colours.transparency) * kPickerColoursPercent / kPickerColoursByte;
    for (std::size_t corner = 0; corner < static_cast<std::size_t>(CColorDlg::kCorners); ++corner) {
        AnchorInformation& anchor = picked.anchors[corner * kPickerColoursStride];
        anchor.SetColor(colours.single ? colours.singleColour : colours.gradient[corner]);
        anchor.alpha = colours.single ? CColorDlg::kByteMaximum - colours.transparency : colours.alphas[corner];
        anchor.inUse = 1;
    }
    return picked;
}

CColorDlg::Colours DialogFromPicked(const PickedColour& colour)
{
    CColorDlg::Colours colours;
    colours.single = colour.solid;
    colours.singleColour = colour.bgr;
    colours.transparency
        = static_cast<int32_t>(std::lround(colour.transparency * kPickerColoursByte / kPickerColoursPercent));
    for (std::size_t corner = 0; corner < static_cast<std::size_t>(CColorDlg::kCorners); ++corner) {
        const AnchorInformation& anchor = colour.anchors[corner * kPickerColoursStride];
        const bool used = anchor.inUse != 0;
        colours.gradient[corner] = used ? anchor.Color() : colour.bgr;
        colours.alphas[corner] = used ? anchor.alpha : CColorDlg::kByteMaximum;
    }
    return colours;
}

} // namespace orvia::ui
