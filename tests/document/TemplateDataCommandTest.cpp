// The template data message's record command, and the values that would
// forge fields of it.

#include "document/message/TemplateDataCommand.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

TEST(TemplateDataCommand, FieldsFollowTheTemplateAndFileSeparatedByBackslashes)
{
    const auto command = BuildTemplateDataCommand(QStringLiteral("Lower Third"), QStringLiteral("C:\\M\\00000012.orv"),
                                                  {QStringLiteral("Jane Doe"), QString(), QStringLiteral("News")});
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, QStringLiteral("W\\Lower Third\\C:\\M\\00000012.orv\\Jane Doe\\\\News\\\\\r\n"));
}

TEST(TemplateDataCommand, ValuesThatWouldForgeFieldsOrCommandsAreRefused)
{
    const struct
    {
        const char* name;
        QString templateName;
        QString file;
        QStringList values;
        const char* reason;
    } cases[] = {
        {"backslash in a value", QStringLiteral("T"), QStringLiteral("f.orv"), {QStringLiteral("a\\b")}, "Field 1"},
        {"line feed in a value", QStringLiteral("T"), QStringLiteral("f.orv"), {QStringLiteral("ok"), QStringLiteral("x\nW\\Evil")}, "Field 2"},
        {"carriage return in a value", QStringLiteral("T"), QStringLiteral("f.orv"), {QStringLiteral("x\r")}, "Field 1"},
        {"backslash in the template", QStringLiteral("T\\x"), QStringLiteral("f.orv"), {}, "The template name"},
        {"line break in the file", QStringLiteral("T"), QStringLiteral("f\r\n.orv"), {}, "The file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString refused;
        EXPECT_FALSE(BuildTemplateDataCommand(c.templateName, c.file, c.values, &refused).has_value());
        EXPECT_TRUE(refused.startsWith(QString::fromLatin1(c.reason))) << refused.toStdString();
    }
}

} // namespace
} // namespace orvia
