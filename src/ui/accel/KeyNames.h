#pragma once

// The names of the virtual-key codes that shortcut keys show ("F5",
// "NUMPAD3", "RETURN"), and the virtual-key code of a Qt key press as the
// shortcut tables store it. The table is searched in order, like the stored
// tables and the accelerator editor expect.

#include <QString>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace orvia::ui {

// Modifier flags of a shortcut key (the stored tables' values).
inline constexpr uint8_t kAccelVirtKey = 0x01;
inline constexpr uint8_t kAccelShift = 0x04;
inline constexpr uint8_t kAccelControl = 0x08;
inline constexpr uint8_t kAccelAlt = 0x10;

// Virtual-key codes of the three modifiers.
inline constexpr uint16_t kVirtualShift = 0x10;
inline constexpr uint16_t kVirtualControl = 0x11;
inline constexpr uint16_t kVirtualMenu = 0x12;

// The name of a virtual-key code; none for a code the table does not hold.
std::optional<QString> VirtualKeyName(uint16_t key);

// The virtual-key code of a key press: letters and digits as their upper
// case characters (also when Shift turned a digit into its symbol on a US
// layout), keypad digits and operators as the keypad's codes, function keys
// from 0x70, the named keys of the table; 0 when the key has none.
uint16_t VirtualKeyOfPress(const QKeyEvent& event);

// The modifier flags held in a key press (Ctrl, Alt, Shift), without the
// virtual-key flag.
uint8_t ModifierFlagsOfPress(const QKeyEvent& event);

} // namespace orvia::ui
