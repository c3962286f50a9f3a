#pragma once

// The engine's free functions and process-wide values: the keyboard's text
// direction, the direction of a language, the vertical text offset of legacy
// fonts, the special-glyph test of legacy bitmap fonts and the underline
// offset.

#include <atomic>
#include <cstddef>
#include <cstdint>

// Whether the keyboard layout in use reads left to right. The application
// tells the engine when the layout changes (SetKeyboardLayoutLTR); left to
// right until then.
bool KeyboardLTR();
void SetKeyboardLayoutLTR(bool leftToRight);

// Whether a language (a 16-bit language identifier; its low 10 bits are the
// primary language) is written left to right: false for Arabic, Hebrew,
// Persian, Urdu, Syriac, Divehi, Pashto, Uyghur and Yiddish.
bool LanguageLTR(uint16_t languageId);

// The vertical offset (pixels) that legacy fonts add to their glyphs; text
// windows reset it when they are made.
void VnxYOffsetReset(int32_t offset);
int32_t VnxYOffset();

// Whether a legacy bitmap font has a special glyph for a character: the
// code is below 0xC0 and its entry in the font's per-character table (entries
// of `entrySize` bytes) has 0xAA as its first byte or any of the bits 0x42 set.
bool chk_splchar(const uint8_t* table, size_t entrySize, int32_t code);

// Pixels added to the x of an underline element past its character.
extern std::atomic<int16_t> giTrueTypeOffset;
