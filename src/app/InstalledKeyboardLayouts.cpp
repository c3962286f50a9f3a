#include "app/InstalledKeyboardLayouts.h"

#include <QLocale>

#include <array>
#include <utility>

namespace orvia {

namespace {

// A language identifier: the primary language in the low ten bits, the
// sub-language (the country) above them.
constexpr uint16_t LanguageId(uint16_t primary, uint16_t sub)
{
    return static_cast<uint16_t>((sub << 10) | primary);
}

struct KnownLanguage
{
    uint16_t id;
    const char* locale;
    const char* abbreviation;
    const char* language;
    const char* country;
};

constexpr std::array<KnownLanguage, 29> kKnownLanguages{{
    {LanguageId(0x09, 1), "en_US", "ENU", "English", "United States"},
    {LanguageId(0x09, 2), "en_GB", "ENG", "English", "United Kingdom"},
    {LanguageId(0x07, 1), "de_DE", "DEU", "German", "Germany"},
    {LanguageId(0x07, 3), "de_AT", "DEA", "German", "Austria"},
    {LanguageId(0x07, 2), "de_CH", "DES", "German", "Switzerland"},
    {LanguageId(0x0C, 1), "fr_FR", "FRA", "French", "France"},
    {LanguageId(0x0A, 3), "es_ES", "ESN", "Spanish", "Spain"},
    {LanguageId(0x10, 1), "it_IT", "ITA", "Italian", "Italy"},
    {LanguageId(0x13, 1), "nl_NL", "NLD", "Dutch", "Netherlands"},
    {LanguageId(0x16, 1), "pt_BR", "PTB", "Portuguese", "Brazil"},
    {LanguageId(0x16, 2), "pt_PT", "PTG", "Portuguese", "Portugal"},
    {LanguageId(0x19, 1), "ru_RU", "RUS", "Russian", "Russia"},
    {LanguageId(0x11, 1), "ja_JP", "JPN", "Japanese", "Japan"},
    {LanguageId(0x12, 1), "ko_KR", "KOR", "Korean", "Korea"},
    {LanguageId(0x04, 2), "zh_CN", "CHS", "Chinese", "People's Republic of China"},
    {LanguageId(0x04, 1), "zh_TW", "CHT", "Chinese", "Taiwan"},
    {LanguageId(0x01, 1), "ar_SA", "ARA", "Arabic", "Saudi Arabia"},
    {LanguageId(0x0D, 1), "he_IL", "HEB", "Hebrew", "Israel"},
    {LanguageId(0x1F, 1), "tr_TR", "TRK", "Turkish", "Turkey"},
    {LanguageId(0x15, 1), "pl_PL", "PLK", "Polish", "Poland"},
    {LanguageId(0x1D, 1), "sv_SE", "SVE", "Swedish", "Sweden"},
    {LanguageId(0x06, 1), "da_DK", "DAN", "Danish", "Denmark"},
    {LanguageId(0x14, 1), "nb_NO", "NOR", "Norwegian", "Norway"},
    {LanguageId(0x0B, 1), "fi_FI", "FIN", "Finnish", "Finland"},
    {LanguageId(0x05, 1), "cs_CZ", "CSY", "Czech", "Czech Republic"},
    {LanguageId(0x0E, 1), "hu_HU", "HUN", "Hungarian", "Hungary"},
    {LanguageId(0x08, 1), "el_GR", "ELL", "Greek", "Greece"},
    {LanguageId(0x1E, 1), "th_TH", "THA", "Thai", "Thailand"},
    {LanguageId(0x39, 1), "hi_IN", "HIN", "Hindi", "India"},
}};

// The primary language of an identifier.
constexpr uint16_t kPrimaryLanguageMask = 0x3FF;

// English (United States).
constexpr uint16_t kFallbackLanguage = LanguageId(0x09, 1);

uint32_t DefaultHandle(uint16_t id)
{
    return (static_cast<uint32_t>(id) << 16) | id;
}

// The table's entry of a locale name: the exact language and country, else
// the first entry of its language.
const KnownLanguage* Known(const QString& name)
{
    QString normal = name;
    normal.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString language = normal.section(QLatin1Char('_'), 0, 0);
    const KnownLanguage* first = nullptr;
    for (const KnownLanguage& known : kKnownLanguages) {
        const QString locale = QString::fromLatin1(known.locale);
        if (locale.compare(normal.left(locale.size()), Qt::CaseInsensitive) == 0 && normal.size() >= locale.size())
            return &known;
        if (!first && locale.section(QLatin1Char('_'), 0, 0).compare(language, Qt::CaseInsensitive) == 0)
            first = &known;
    }
    return first;
}

automation::KeyboardLayout LayoutOf(const KnownLanguage& known)
{
    automation::KeyboardLayout layout;
    layout.handle = DefaultHandle(known.id);
    layout.abbreviation = QString::fromLatin1(known.abbreviation);
    layout.language = QString::fromLatin1(known.language);
    layout.country = QString::fromLatin1(known.country);
    return layout;
}

} // namespace

CInstalledKeyboardLayouts::CInstalledKeyboardLayouts(QStringList languages) : m_languages(std::move(languages)) {}

std::vector<automation::KeyboardLayout> CInstalledKeyboardLayouts::InstalledLayouts() const
{
    const QStringList names = m_languages.isEmpty() ? QLocale::system().uiLanguages() : m_languages;
    std::vector<automation::KeyboardLayout> layouts;
    for (const QString& name : names) {
        const KnownLanguage* known = Known(name);
        if (!known)
            continue;
        const uint32_t handle = DefaultHandle(known->id);
        bool listed = false;
        for (const automation::KeyboardLayout& layout : layouts)
            listed = listed || layout.handle == handle;
        if (!listed)
            layouts.push_back(LayoutOf(*known));
    }
    // The keyboard's own layout comes last unless the user listed it.
    const uint32_t fallback = DefaultHandle(kFallbackLanguage);
    bool listed = false;
    for (const automation::KeyboardLayout& layout : layouts)
        listed = listed || layout.handle == fallback;
    if (!listed)
        layouts.push_back(LayoutOf(kKnownLanguages.front()));
    return layouts;
}

uint32_t CInstalledKeyboardLayouts::DefaultLayoutOf(uint16_t language) const
{
    for (const KnownLanguage& known : kKnownLanguages) {
        if (known.id == language)
            return DefaultHandle(language);
    }
    return 0;
}

QLocale CInstalledKeyboardLayouts::LocaleOf(uint16_t language)
{
    const KnownLanguage* sameLanguage = nullptr;
    for (const KnownLanguage& known : kKnownLanguages) {
        if (known.id == language)
            return QLocale(QString::fromLatin1(known.locale));
        if (!sameLanguage && (known.id & kPrimaryLanguageMask) == (language & kPrimaryLanguageMask))
            sameLanguage = &known;
    }
    return sameLanguage ? QLocale(QString::fromLatin1(sameLanguage->locale)) : QLocale::c();
}

} // namespace orvia
