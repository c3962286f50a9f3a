#pragma once

// The input language of the calling thread (the language of its keyboard
// layout). The RTF reader follows the language of the text it reads, as an
// operator's keyboard follows the language of the text under the caret, and
// puts the thread's language back when it is done.
//
// Each thread starts with US English (0x0409). Every language counts as
// installed, so activating one always succeeds.

#include <cstdint>

namespace orvia {

constexpr uint16_t kDefaultKeyboardLanguage = 0x0409;

// The language (16-bit language id) of the calling thread's keyboard layout.
uint16_t CurrentKeyboardLanguage();

// Makes the language of `lcid` (its low 16 bits) the calling thread's
// keyboard language when it differs from the current one; returns the
// language active afterwards. Language 0 leaves the current one.
uint16_t ActivateLanguageKeyboard(uint32_t lcid);

} // namespace orvia
