#pragma once

// How the digits 0-9 of a paragraph are shown: as they are (None), as the
// national digits of the paragraph's language (National), or as the digits of
// the script of the strong text before them (Context and Traditional, which
// show the same here). Substitution changes only the glyphs: bidirectional
// ordering still reads the stored digits.

#include <cstdint>

namespace orvia {

enum class DigitSubstitution : uint8_t { Context = 0, None = 1, National = 2, Traditional = 3 };

// The native digit zero of a language (low 10 bits of a locale id), or 0 when
// the language writes 0-9.
char16_t NationalDigitZero(uint32_t lcid);
// The native digit zero of the script of a code point, or 0 when the script
// writes 0-9 (or has no digits of its own).
char16_t ScriptDigitZero(char32_t codepoint);

} // namespace orvia
