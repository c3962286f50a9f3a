// The keyboard layouts of the user's input languages: each known language
// of the locale's list once, in its order, as its default layout, English
// (United States) after them unless listed, and the default layout of a
// language only for the languages the table knows.

#include "app/InstalledKeyboardLayouts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> HandlesOf(const QStringList& languages)
{
    std::vector<uint32_t> handles;
    for (const orvia::automation::KeyboardLayout& layout : orvia::CInstalledKeyboardLayouts(languages).InstalledLayouts())
        handles.push_back(layout.handle);
    return handles;
}

TEST(InstalledKeyboardLayouts, TheUsersLanguagesInTheirOrderThenEnglish)
{
    const struct
    {
        const char* name;
        QStringList languages;
        std::vector<uint32_t> handles;
    } cases[] = {
        {"a country of its own", {QStringLiteral("de-AT"), QStringLiteral("de")}, {0x0C070C07u, 0x04070407u, 0x04090409u}},
        {"English listed first", {QStringLiteral("en_US.UTF-8"), QStringLiteral("fr-FR")}, {0x04090409u, 0x040C040Cu}},
        {"each language once", {QStringLiteral("sv"), QStringLiteral("sv-SE")}, {0x041D041Du, 0x04090409u}},
        {"an unknown language", {QStringLiteral("tlh")}, {0x04090409u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandlesOf(c.languages), c.handles);
    }
    const auto layouts = orvia::CInstalledKeyboardLayouts({QStringLiteral("de-AT")}).InstalledLayouts();
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(layouts.front().abbreviation, QStringLiteral("DEA"));
    EXPECT_EQ(layouts.front().language, QStringLiteral("German"));
    EXPECT_EQ(layouts.front().country, QStringLiteral("Austria"));
}

TEST(InstalledKeyboardLayouts, AKnownLanguageHasItsDefaultLayout)
{
    const orvia::CInstalledKeyboardLayouts layouts({QStringLiteral("de")});
    EXPECT_EQ(layouts.DefaultLayoutOf(0x0407), 0x04070407u);
    EXPECT_EQ(layouts.DefaultLayoutOf(0x0C07), 0x0C070C07u);
    EXPECT_EQ(layouts.DefaultLayoutOf(0x7F7F), 0u);
}

} // namespace
