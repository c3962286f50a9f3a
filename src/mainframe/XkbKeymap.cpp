#include "mainframe/XkbKeymap.h"

#include <xkbcommon/xkbcommon.h>

namespace orvia {

namespace {

constexpr const char* kXkbModel = "pc105";

} // namespace

std::unique_ptr<CXkbKeymap> CXkbKeymap::FromLayout(const std::string& layout)
{
    if (layout.empty())
        return nullptr;
    std::unique_ptr<CXkbKeymap> keymap(new CXkbKeymap);
    keymap->m_layout = layout;
    keymap->m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!keymap->m_context)
        return nullptr;
    // Quiet: an unknown layout is an answer here, not an error to print.
    xkb_context_set_log_level(keymap->m_context, XKB_LOG_LEVEL_CRITICAL);
    xkb_rule_names names{};
    names.model = kXkbModel;
    names.layout = layout.c_str();
    keymap->m_keymap = xkb_keymap_new_from_names(keymap->m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap->m_keymap)
        return nullptr;
    keymap->m_plain = xkb_state_new(keymap->m_keymap);
    keymap->m_shifted = xkb_state_new(keymap->m_keymap);
    if (!keymap->m_plain || !keymap->m_shifted)
        return nullptr;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap->m_keymap, XKB_MOD_NAME_SHIFT);
    if (shiftIndex != XKB_MOD_INVALID)
        xkb_state_update_mask(keymap->m_shifted, 1u << shiftIndex, 0, 0, 0, 0, 0);
    return keymap;
}

CXkbKeymap::~CXkbKeymap()
{
    xkb_state_unref(m_shifted);
    xkb_state_unref(m_plain);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

char32_t CXkbKeymap::CharacterOf(uint32_t keycode, bool shift) const
{
    if (keycode < xkb_keymap_min_keycode(m_keymap) || keycode > xkb_keymap_max_keycode(m_keymap))
        return 0;
    return xkb_state_key_get_utf32(shift ? m_shifted : m_plain, keycode);
}

bool CXkbKeymap::KeyOf(char32_t character, uint32_t* keycode, bool* shift) const
{
    if (character == 0)
        return false;
    const xkb_keycode_t last = xkb_keymap_max_keycode(m_keymap);
    for (bool shifted : {false, true}) {
        for (xkb_keycode_t key = xkb_keymap_min_keycode(m_keymap); key <= last; ++key) {
            if (CharacterOf(key, shifted) == character) {
                *keycode = key;
                *shift = shifted;
                return true;
            }
        }
    }
    return false;
}

} // namespace orvia
