#pragma once

// Whether a language is written left to right.

#include <cstdint>

// `language`: a language id or locale id (only its low 10 bits, the primary
// language, count). False for the languages written right to left: Arabic,
// Hebrew, Persian, Urdu, Syriac, Divehi, Pashto, Uyghur, Yiddish, Sindhi
// (Arabic script) and Kurdish (Sorani); true for every other.
bool LanguageLTR(uint32_t language);
