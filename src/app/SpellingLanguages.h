#pragma once

// The spell checks' languages and dictionary folders on this system: one
// language for each of the user's keyboard layouts (CInstalledKeyboardLayouts),
// named "<language> <country>" in English, with its locale's name for the
// dictionary files; the system's Hunspell folders.

#include "ui/spelling/SpellingLibrary.h"

#include <QStringList>

#include <vector>

namespace orvia {

std::vector<ui::SpellingLanguage> UserSpellingLanguages();
QStringList SystemDictionaryFolders();

} // namespace orvia
