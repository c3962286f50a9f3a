#pragma once

// The keys of the selection object: which key types each character code 0
// to 255 (the virtual key in the low byte, 0x100 Shift, 0x200 Ctrl, 0x400
// Alt; 0xFFFF when no key types it, as for the codes above 127 on the US
// layout the table describes), and the statement that records one
// key-down ("Selection.Tab , 2\r\n", "Selection = \"ab\"\r\n").

#include "views/ports/SelectionObjects.h"

#include <QString>

#include <cstdint>

namespace orvia::macros {

inline constexpr uint16_t kNoKeyForCharacter = 0xFFFF;
inline constexpr uint16_t kKeyShiftBit = 0x100;
inline constexpr uint16_t kKeyCtrlBit = 0x200;
inline constexpr uint16_t kKeyAltBit = 0x400;
inline constexpr uint32_t kExtendedKeyFlag = 0x100;

// The key of character code `code` (0 to 255).
uint16_t KeyForCharacter(uint8_t code);
// The statement of one key-down, the object in front ("Selection" or
// "<prefix>.Selection"); empty for a key that records nothing (Shift,
// Ctrl, Alt, Caps Lock, Num Lock, the keypad's Enter).
QString SelectionKeyStatement(const QString& objectPrefix, uint32_t virtualKey, uint32_t repeat, uint32_t keyFlags,
                              const views::SelectionKeyState& state);

} // namespace orvia::macros
