#pragma once

// The colours of the colour picker dialog (CColorDlg: one colour with a
// transparency byte, or four corners with their alphas) as what the picker
// hands to its targets, and back. The four corners are a ramp's anchors 0,
// 3, 6 and 9; a solid colour fills all four.

#include "ui/colour/ColorPickerTarget.h"
#include "ui/effectdialogs/ColorDlg.h"

namespace orvia::ui {

PickedColour PickedFromDialog(const CColorDlg::Colours& colours);
// Corners out of use take the solid colour, opaque.
CColorDlg::Colours DialogFromPicked(const PickedColour& colour);

} // namespace orvia::ui
