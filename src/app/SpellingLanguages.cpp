#include "app/SpellingLanguages.h"

#include "app/InstalledKeyboardLayouts.h"

namespace orvia {

std::vector<ui::SpellingLanguage> UserSpellingLanguages()
{
    const CInstalledKeyboardLayouts layouts;
    std::vector<ui::SpellingLanguage> languages;
    for (const automation::KeyboardLayout& layout : layouts.InstalledLayouts()) {
        const auto id = static_cast<uint16_t>(layout.handle & 0xFFFF);
        languages.push_back({id, layout.language + QLatin1Char(' ') + layout.country,
                             CInstalledKeyboardLayouts::LocaleOf(id).name()});
    }
    return languages;
}

QStringList SystemDictionaryFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell")};
}

} // namespace orvia
