#pragma once

// The template bar's font keys: a key press that the shortcut table maps to
// one of the twenty font-key commands (Alt with a digit, Alt with Shift and
// a digit, as the operator bound them) names that font key.

#include "ui/accel/AcceleratorWindow.h"

#include <QString>

#include <vector>

class QKeyEvent;

namespace orvia::ui {

// "Alt + %d" or "Alt + Shift + %d" for a press bound to a font-key
// command in `table`; empty for any other press.
QString FontKeyOfPress(const QKeyEvent& event, const std::vector<AccelTableEntry>& table);

} // namespace orvia::ui
