// Hot-key text both ways and the rule for macro names.

#include "macros/MacroSupport.h"
#include "macros/state/MacroCodes.h"
#include "macros/grammar/MacroHotKeys.h"

#include <gtest/gtest.h>

namespace {

using orvia::macros::FormatMacroHotKey;
using orvia::macros::IsValidMacroName;
using orvia::macros::ParseMacroHotKey;

TEST(MacroHotKeys, TextsReadAsTheirValues)
{
    orvia::test::EnsureMacroTestApplication();
    const struct
    {
        const char* text;
        uint32_t value;
    } rows[] = {
        {"ctrl + shift + pgup", 0xB0021}, {"CTRL+SHIFT+PGUP", 0xB0021}, {" Ctrl +\tShift+ PgUp\r\n", 0xB0021},
        {"Num5", 101},                   {"F13", 124},                 {"", 0},
        {"Ctrl+", 0},                    {"Ctrl+F5", 0x20074},         {"Alt+Del", 0xC002E},
        {"Num/", 111 | 0x80000},         {"num/", 111 | 0x80000},         {"A", 'A'},                   {"Shift+Alt+Ctrl+Home", 0xF0024},
        {"Bogus", 0},                    {"F24", 135},                 {"Esc", 27},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ParseMacroHotKey(QString::fromLatin1(row.text)), row.value) << row.text;
}

TEST(MacroHotKeys, ValuesWrittenAsText)
{
    orvia::test::EnsureMacroTestApplication();
    const struct
    {
        uint32_t value;
        bool markExtended;
        const char* text;
    } rows[] = {
        {0x20074, false, "Ctrl+F5"}, {111, false, "Num/"},        {0xB0021, false, "Ctrl+Shift+PgUp"},
        {0xB0021, true, "Ctrl+Shift+NumPgUp"}, {101, false, "Num5"}, {0x4005A, false, "Alt+Z"},
        {0, false, ""},              {0x20000, false, ""},        {0xBA, false, ";"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FormatMacroHotKey(row.value, row.markExtended), QString::fromLatin1(row.text)) << row.value;
}

TEST(MacroHotKeys, WrittenTextReadsBackAsTheSameKey)
{
    orvia::test::EnsureMacroTestApplication();
    for (uint32_t key = 8; key < 256; ++key) {
        const QString text = FormatMacroHotKey(key | 0x20000, false);
        if (text.isEmpty())
            continue;
        // Keys with one caption read back as the first key of that caption.
        EXPECT_EQ(FormatMacroHotKey(ParseMacroHotKey(text), false), text) << text.toStdString();
        EXPECT_NE(ParseMacroHotKey(text), 0u) << text.toStdString();
    }
}

TEST(MacroNames, ValidNames)
{
    const struct
    {
        const char* name;
        int32_t result;
    } rows[] = {
        {"_", 0},
        {"Hello", 0},
        {"a1_b", 0},
        {"1a", orvia::macros::kMacroInvalidName},
        {"a b", orvia::macros::kMacroInvalidName},
        {"", orvia::macros::kMacroInvalidName},
        {"abcdefghijklmnopqrstuvwxyzabcdef", 0},
        {"abcdefghijklmnopqrstuvwxyzabcdefg", orvia::macros::kMacroInvalidName},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsValidMacroName(QString::fromLatin1(row.name)), row.result) << row.name;
    EXPECT_EQ(static_cast<uint32_t>(orvia::macros::kMacroInvalidName), 0xA001F20Cu);
}

} // namespace

// The captions of the main block's character keys follow the keyboard
// layout: the key right of L is ";" on a US keyboard and "Ö" on a German one.
TEST(MacroKeyCaptions, CharacterKeysTakeTheLayoutsCharacters)
{
    const uint32_t semicolonKey = 0xBA;
    orvia::macros::InitMenuKeyCaps(QStringLiteral("us"));
    EXPECT_EQ(orvia::macros::FormatMacroHotKey(semicolonKey | orvia::macros::kHotKeyControl, false),
              QStringLiteral("Ctrl+;"));
    orvia::macros::InitMenuKeyCaps(QStringLiteral("de"));
    EXPECT_EQ(orvia::macros::FormatMacroHotKey(semicolonKey, false), QString(QChar(0xD6)));
    EXPECT_EQ(orvia::macros::FormatMacroHotKey('A', false), QStringLiteral("A")) << "letters keep their names";
    orvia::macros::InitMenuKeyCaps(QStringLiteral("us"));
    EXPECT_EQ(orvia::macros::FormatMacroHotKey(semicolonKey, false), QStringLiteral(";"));
}
