#pragma once

// The text of macro hot keys and the rule for macro names.
//
// A hot-key value holds the virtual-key code in its low byte and the
// modifier flags 0x10000 Shift, 0x20000 Ctrl, 0x40000 Alt and 0x80000
// extended key (the grey navigation keys). Its text is the modifiers
// ("Ctrl+", "Shift+", "Alt+", in that order), "Num" for a numeric-pad key
// (and, when asked, for an extended key), then the key's caption: "F5",
// "PgUp", "A", or the character the keyboard layout gives the key.

#include <QString>

#include <cstdint>

namespace orvia::macros {

inline constexpr uint32_t kHotKeyShift = 0x10000;
inline constexpr uint32_t kHotKeyControl = 0x20000;
inline constexpr uint32_t kHotKeyAlt = 0x40000;
inline constexpr uint32_t kHotKeyExtended = 0x80000;

// Fills the key captions: the fixed names, and the characters the keyboard
// layout (an XKB name such as "de"; empty: the US positions) gives the
// other keys of the main block. Called when the engine starts; the fixed
// captions are filled on first use too.
void InitMenuKeyCaps(const QString& layout = QString());

// The text of a hot-key value; empty when the key has no caption.
QString FormatMacroHotKey(uint32_t value, bool markExtended);
// The hot-key value of a text (blanks ignored, any case); 0 when no key
// has that text.
uint32_t ParseMacroHotKey(const QString& text);

// 0 for a name a macro may have (a letter or "_", then letters, digits and
// "_", at most 32 characters), else kMacroInvalidName.
int32_t IsValidMacroName(const QString& name);

} // namespace orvia::macros
