// A text window's value as the field update types it, with and without
// embedded commands.

#include "mainframe/TypedFieldValue.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

using Kind = TypedFieldCommand::Kind;

struct Command
{
    Kind kind;
    int32_t number;
    const char* file;
    qsizetype at;
};

TEST(TypedFieldValue, EmbeddedCommandsAreTakenOutOfTheText)
{
    const struct
    {
        const char16_t* value;
        const char16_t* typed;
        std::vector<Command> commands;
    } cases[] = {
        {u"Plain text", u"Plain text", {}},
        {u"Hel\t[c3]lo", u"Hello", {{Kind::ColourKey, 3, "", 3}}},
        {u"\t[F20]Big", u"Big", {{Kind::FontKey, 20, "", 0}}},
        // Out of range or empty numbers do nothing.
        {u"\t[c17]a\t[f21]b\t[c]c", u"abc", {}},
        {u"\t[bC:\\pics\\logo.png]Logo", u"Logo", {{Kind::Background, 0, "C:\\pics\\logo.png", 0}}},
        {u"\t[b-]x", u"x", {{Kind::Background, 0, "-", 0}}},
        // An empty name, one other character or a leading space: nothing.
        {u"\t[b]a\t[bx]b\t[b logo.png]c", u"abc", {}},
        // Another letter is typed without its bracket; another character is typed.
        {u"\t[xy\tz", u"xyz", {}},
        // Key bytes: font keys 1 to 8 (11 to 18 after the prefix), colour keys 1 to 8.
        {u"a\u00A0b\u00CF\u00A7c\u00AFd", u"abcd", {{Kind::FontKey, 1, "", 1}, {Kind::FontKey, 18, "", 2},
                                                       {Kind::ColourKey, 8, "", 3}}},
        // The prefix passes the next character through the legacy table.
        {u"\u00CFA!", u"\u0095!", {}},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf16(c.value);
        SCOPED_TRACE(value.toStdString());
        const TypedFieldValue typed = ParseTypedFieldValue(value, true);
        EXPECT_EQ(typed.text, QString::fromUtf16(c.typed));
        ASSERT_EQ(typed.commands.size(), c.commands.size());
        for (size_t i = 0; i < c.commands.size(); ++i) {
            EXPECT_EQ(typed.commands[i].kind, c.commands[i].kind) << i;
            EXPECT_EQ(typed.commands[i].number, c.commands[i].number) << i;
            EXPECT_EQ(typed.commands[i].file, QString::fromLatin1(c.commands[i].file)) << i;
            EXPECT_EQ(typed.commands[i].at, c.commands[i].at) << i;
        }
    }
}

TEST(TypedFieldValue, WithoutEmbeddedCommandsEveryCharacterIsTyped)
{
    const QString value = QString::fromUtf16(u"Hel\t[c3]lo\u00A0\u00CF");
    const TypedFieldValue typed = ParseTypedFieldValue(value, false);
    EXPECT_EQ(typed.text, value);
    EXPECT_TRUE(typed.commands.empty());
}

TEST(TypedFieldValue, LegacyTableMapsBothWays)
{
    const struct
    {
        char16_t code;
        char16_t legacy;
    } cases[] = {{u'!', 5}, {u'"', 169}, {u'A', 149}, {u'^', 94}, {u'}', 147}, {u' ', u' '}, {u'~', u'~'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(MapLegacyChar(c.code), c.legacy);
        if (c.code != c.legacy) {
            EXPECT_EQ(UnmapLegacyChar(c.legacy), c.code);
        }
    }
    EXPECT_EQ(UnmapLegacyChar(0), 0);
    EXPECT_EQ(UnmapLegacyChar(300), 0);
}

} // namespace
} // namespace orvia
