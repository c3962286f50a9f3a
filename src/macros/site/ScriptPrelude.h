#pragma once

// The prelude every reset of the script engine loads before the macro
// documents: the script constants of the automation model's name tables
// ("Public Const scCtrl = 1\r\n" ...), the error constants scripts test
// against ("Public Const eorvErrAbort = &HA001F104\r\n" ...), and the
// ActiveCanvas function. An empty name of a table gives no constant.

#include <QString>

#include <cstdint>

namespace orvia::macros {

// The text, byte for byte as the engine gets it.
QString BuildPreludeText();

// The name of a modifier mask (0x1 Ctrl, 0x2 Alt, 0x4 Shift): "" for none,
// "scCtrl" ... "scCtrlAltShift"; null outside 0 to 7.
const char* ShortcutModifierName(int32_t mask);
// The same for the three keys: "scCtrlAltShift" for all three, "" for none.
const char* GetShortcutConstantName(bool ctrl, bool alt, bool shift);

} // namespace orvia::macros
