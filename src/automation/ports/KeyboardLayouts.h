#pragma once

// IKeyboardLayouts: the keyboard layouts installed for the user's input, as
// a 3D template's default language is chosen from them (SetDefaultLang).
// A layout is a 32-bit handle whose low 16 bits are its language
// identifier (0x0409 English (United States), 0x0407 German (Germany)).
// The application installs one as a service; without one no language is
// chosen.
//
// Implemented by: src/app/InstalledKeyboardLayouts.h

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::automation {

struct KeyboardLayout
{
    uint32_t handle = 0;
    // The language's three-letter abbreviated name ("ENU", "DEU").
    QString abbreviation;
    // The English names of the language and of the country ("German", "Austria").
    QString language;
    QString country;
};

class IKeyboardLayouts
{
public:
    virtual ~IKeyboardLayouts() = default;
    // The installed layouts in the order the user listed them.
    virtual std::vector<KeyboardLayout> InstalledLayouts() const = 0;
    // The language's own default layout; 0 when it has none.
    virtual uint32_t DefaultLayoutOf(uint16_t language) const = 0;
};

} // namespace orvia::automation
