#pragma once

// Keyboard layouts (input locales) of the calling thread. A layout word
// keeps the Windows form: the language in the low 16 bits, the device (the
// layout's variant) in the high 16 bits; 0x04090409 is US English. The
// thread's language is the one the RTF reader and the text page follow
// (CurrentKeyboardLanguage); switching a layout switches it too.

#include <cstdint>

namespace orvia {

// The calling thread's layout (its language in both halves until a layout
// with another device was switched to).
uint32_t CurrentKeyboardLayout();

// Activates `layout` for the calling thread unless it is null or already
// active. The program's keyboard-change flag holds `flag` for the duration
// of the call. Returns the current layout when nothing was switched, else
// the layout active before; 0 for a layout without a language.
uint32_t SwitchKeyboardLayout(uint32_t layout, bool flag);

// The program's keyboard-change flag: set while a layout switch that asked
// for it is under way (the text page then ignores the language change it
// causes).
bool IsKeyboardChanging();

} // namespace orvia
