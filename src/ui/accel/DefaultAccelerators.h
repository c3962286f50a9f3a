#pragma once

// The main frame's built-in shortcut table: the keys the program answers
// out of the box, each with its command and the command's prompt text
// ("status text\nname"). The application's shortcut manager is filled from
// it, so these are the defaults "Reset All" returns to.

#include "ui/accel/AcceleratorWindow.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::ui {

const std::vector<AccelTableEntry>& DefaultAcceleratorTable();
// The prompt text of a command of the built-in table; empty for others.
QString DefaultCommandPrompt(uint16_t command);

} // namespace orvia::ui
