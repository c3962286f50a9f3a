// Prompts built from wide templates: numbered and lettered placeholders,
// missing and null arguments, percent signs that are not placeholders.

#include "core/strings/WideFormat.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

namespace {

TEST(FormatWideStrings, PlaceholdersArgumentsAndPercentSigns)
{
    struct Case
    {
        const char16_t* templ;
        QStringList arguments;
        const char16_t* expected;
    };
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QStringLiteral("a%1").arg(i);
    const Case cases[] = {
        {u"%1 of %2", {QStringLiteral("A")}, u"A of ?"},
        {u"[%B]", eleven, u"[a11]"},
        {u"[%A]", eleven, u"[a10]"},
        {u"100%", {}, u"100%"},
        {u"%% and %x", {QStringLiteral("A")}, u"%% and %x"},
        {u"%1%1", {QStringLiteral("ab")}, u"abab"},
        {u"<%1>", {QString()}, u"<>"},
        // An argument is inserted as text, never read as a template.
        {u"%1", {QStringLiteral("%2")}, u"%2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvia::FormatWideStrings(QString::fromUtf16(c.templ), c.arguments), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.templ).toStdString();
}

TEST(FormatWideStrings, ANullTemplateOrArgumentArrayIsRefused)
{
    const char16_t* args[] = {u"x"};
    EXPECT_THROW(orvia::FormatWideStrings(nullptr, args, 1), std::invalid_argument);
    EXPECT_THROW(orvia::FormatWideStrings(u"%1", nullptr, 1), std::invalid_argument);
    EXPECT_EQ(orvia::FormatWideStrings(u"plain", nullptr, 0), QStringLiteral("plain"));
}

} // namespace
