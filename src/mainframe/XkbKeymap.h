#pragma once

// CXkbKeymap: one keyboard layout by its XKB name ("us", "de", "fr"),
// compiled with xkbcommon from the system's layout files, for what a key
// (its X key code, the native scan code of Qt's key events on X) types with
// and without Shift, and which key types a character. The main frame's US
// layout switch and its character mapping read it.

#include <cstdint>
#include <memory>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace orvia {

class CXkbKeymap
{
public:
    // Null when the layout is unknown or cannot be compiled.
    static std::unique_ptr<CXkbKeymap> FromLayout(const std::string& layout);
    ~CXkbKeymap();
    CXkbKeymap(const CXkbKeymap&) = delete;
    CXkbKeymap& operator=(const CXkbKeymap&) = delete;

    const std::string& Layout() const { return m_layout; }
    // The character the key types, Shift held or not; 0 when it types none.
    char32_t CharacterOf(uint32_t keycode, bool shift) const;
    // The key (and whether Shift is held) that types `character`; false
    // when no key of the layout types it.
    bool KeyOf(char32_t character, uint32_t* keycode, bool* shift) const;

private:
    CXkbKeymap() = default;

    std::string m_layout;
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_plain = nullptr;
    xkb_state* m_shifted = nullptr;
};

} // namespace orvia
