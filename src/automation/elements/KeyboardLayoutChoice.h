#pragma once

// ChooseKeyboardLayout: the installed keyboard layout a script's language
// argument names: a 16-bit integer is a language identifier; a 32-bit one a
// whole layout handle when its high half is set, else a language
// identifier; a text a language, matched without regard to case against the
// first two letters of each layout's abbreviated language name ("en"), the
// English language name ("German") or "language (country)" ("German
// (Austria)"). The first installed layout that matches wins; one found by
// language identifier, abbreviation or language name is exchanged for the
// language's default layout when it has one. False (nothing chosen) for 0,
// an empty text, any other kind of value or no match.

#include "platform/dispatch/Variant.h"

#include <cstdint>

namespace orvia::automation {

class IKeyboardLayouts;

bool ChooseKeyboardLayout(const Variant& language, const IKeyboardLayouts& layouts, uint32_t* layout);

} // namespace orvia::automation
