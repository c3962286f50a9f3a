#pragma once

// The dialog-control helpers the property pages share. A page's controls
// carry their dialog id in the dynamic property "controlId" (kControlIdProperty);
// these helpers find them by it.
//
// ShowDlgControl shows or hides one control: a spin edit or an angle dial
// is enabled or disabled through its own enable method (so a hidden spin is
// also disabled), any other control through its enabled state; then it is
// shown or hidden. False without a page or without a control of that id.
// ShowDlgControls does it for a list of ids ended by 0: false for a null
// list, else true only when every id was found (an empty list gives true).
//
// AngleToDialValue turns an object's angle into the compass dial's value:
// 90 - angle truncated toward zero, brought up by whole turns when below
// `minimum`, taken modulo (maximum + 1) when above `maximum`; the dial (when
// given) shows it.
//
// User-interface thread only.

#include <cstdint>

class QWidget;

namespace orvia::ui {

class CSpinEditBase;

inline constexpr const char* kControlIdProperty = "controlId";

// Gives `control` its dialog id.
void SetDlgControlId(QWidget* control, int id);
// The child of `dialog` with the id, or null.
QWidget* FindDlgControl(const QWidget* dialog, int id);
bool ShowDlgControl(QWidget* dialog, int id, bool show);
bool ShowDlgControls(QWidget* dialog, const unsigned* ids, bool show);
int32_t AngleToDialValue(double angle, int32_t minimum, int32_t maximum, CSpinEditBase* dial);

} // namespace orvia::ui
