#pragma once

// The keyboard's PC set-1 scan codes (F1 is 0x3B), as transition hot keys
// store them, and the names shown for them. A key press gives its code
// from the window system's key code less 8 (the evdev code, which is the
// set-1 code for the main block, the function keys and the keypad), else
// from the Qt key on a US layout (navigation keys by their base codes).

#include <QString>

#include <cstdint>

class QKeyEvent;

namespace orvia::ui {

// The scan code of a press; 0 when it has none.
uint16_t ScanCodeOfPress(const QKeyEvent& event);
// The scan code of a Qt key on a US layout; 0 when it has none.
uint16_t ScanCodeOfKey(int qtKey);
// The Qt key of a scan code (the first the table gives it); 0 for none.
int KeyOfScanCode(uint16_t scanCode);
// The name of the key of a scan code ("F5", "A", "Space"); empty for none.
QString ScanCodeName(uint16_t scanCode);
// Keys a key-capture field lets through to its window, since they cannot
// be a shortcut by themselves (Tab, the modifiers, Caps/Num/Scroll Lock,
// Escape, the Windows and menu keys).
bool PassesKeyCapture(int qtKey);

} // namespace orvia::ui
