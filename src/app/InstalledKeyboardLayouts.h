#pragma once

// CInstalledKeyboardLayouts: the keyboard layouts of the user's input
// languages (orvia::automation::IKeyboardLayouts): the languages the
// user's locale lists, in its order, each as the layout handle that has the
// language identifier in both halves (its default layout), then English
// (United States), the keyboard's own, unless the user listed it already. Languages are known by a table of
// identifiers, abbreviated names and English names.

#include "automation/ports/KeyboardLayouts.h"

#include <QLocale>
#include <QStringList>

namespace orvia {

class CInstalledKeyboardLayouts : public automation::IKeyboardLayouts
{
public:
    // The user's languages as locale names ("de-AT", "en_US"); the process's
    // locale's list when none are given.
    explicit CInstalledKeyboardLayouts(QStringList languages = {});

    std::vector<automation::KeyboardLayout> InstalledLayouts() const override;
    uint32_t DefaultLayoutOf(uint16_t language) const override;

    // The locale of a language identifier: the table's entry of that
    // language and country, else its first of the same primary language;
    // the C locale for a language the table does not know.
    static QLocale LocaleOf(uint16_t language);

private:
    QStringList m_languages;
};

} // namespace orvia
