#pragma once

// IKeyboardLayoutList: the keyboard layouts installed for the user's input,
// as the "CG Preferences" page offers them for its "Default Language". A
// layout is a 32-bit handle whose low 16 bits are its language identifier;
// the page activates the chosen one (SwitchKeyboardLayout). Without the
// service the list is empty.
//
// Implemented by: src/app/KeyboardLayoutListAdapter.h

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::ui {

struct KeyboardLayoutEntry
{
    uint32_t handle = 0;
    // The language's abbreviated name ("ENU", "DEU").
    QString abbreviation;
    // The English names of the language and of the country.
    QString language;
    QString country;
};

class IKeyboardLayoutList
{
public:
    virtual ~IKeyboardLayoutList() = default;
    // In the order the user listed them.
    virtual std::vector<KeyboardLayoutEntry> KeyboardLayouts() const = 0;
};

} // namespace orvia::ui
