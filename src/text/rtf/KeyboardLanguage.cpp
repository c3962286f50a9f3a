#include "text/rtf/KeyboardLanguage.h"

namespace orvia {

namespace {

thread_local uint16_t t_keyboardLanguage = kDefaultKeyboardLanguage;

} // namespace

uint16_t CurrentKeyboardLanguage()
{
    return t_keyboardLanguage;
}

uint16_t ActivateLanguageKeyboard(uint32_t lcid)
{
    const auto language = static_cast<uint16_t>(lcid & 0xFFFFu);
    if (language != 0 && language != t_keyboardLanguage)
        t_keyboardLanguage = language;
    return t_keyboardLanguage;
}

} // namespace orvia
