#pragma once

// DDV_MaxCharsWide: the length check of a dialog's text field. When the
// dialog saves its fields (`saving`) and the text holds more than `maximum`
// characters, the prompt "Please enter no more than <maximum> characters."
// is shown with the exclamation icon and the check fails (false: the save
// stops). Otherwise, with an edit box given, the box is limited to
// `maximum` characters, and the check passes.

#include <QString>

class QLineEdit;

namespace orvia::ui {

inline constexpr const char* kTextTooLongFormat = "Please enter no more than %d characters.";

bool DDV_MaxCharsWide(bool saving, const QString& text, int maximum, QLineEdit* edit);

} // namespace orvia::ui
