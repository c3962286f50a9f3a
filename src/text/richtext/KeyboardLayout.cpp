#include "text/richtext/KeyboardLayout.h"

#include "text/rtf/KeyboardLanguage.h"

#include <atomic>

namespace orvia {

namespace {

std::atomic<bool> g_keyboardChanging{false};
// The full layout last switched to on this thread (its device half).
thread_local uint32_t t_layout = 0;

uint32_t LayoutOfLanguage(uint16_t language)
{
    return (uint32_t{language} << 16) | language;
}

// Holds the keyboard-change flag for one call.
class KeyboardChangeScope
{
public:
    explicit KeyboardChangeScope(bool flag) : m_previous(g_keyboardChanging.exchange(flag)) {}
    ~KeyboardChangeScope() { g_keyboardChanging.store(m_previous); }
    KeyboardChangeScope(const KeyboardChangeScope&) = delete;
    KeyboardChangeScope& operator=(const KeyboardChangeScope&) = delete;

private:
    bool m_previous;
};

} // namespace

uint32_t CurrentKeyboardLayout()
{
    const uint16_t language = CurrentKeyboardLanguage();
    if (t_layout != 0 && (t_layout & 0xFFFF) == language)
        return t_layout;
    return LayoutOfLanguage(language);
}

uint32_t SwitchKeyboardLayout(uint32_t layout, bool flag)
{
    const KeyboardChangeScope scope(flag);
    const uint32_t current = CurrentKeyboardLayout();
    if (layout == 0 || layout == current)
        return current;
    const uint16_t language = static_cast<uint16_t>(layout & 0xFFFF);
    if (language == 0)
        return 0;
    if (ActivateLanguageKeyboard(language) != language)
        return 0;
    t_layout = layout;
    return current;
}

bool IsKeyboardChanging()
{
    return g_keyboardChanging.load();
}

} // namespace orvia
