#include "ui/legacy/LegacyMessageIds.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::ui;

TEST(LegacyMessageIds, SingleIdsNameTheirFiles)
{
    const struct
    {
        const char* id;
        const char* file;
    } cases[] = {
        {"0042", ".0042"},       {".0042", ".0042"},         {"42", ".0042"},         {"12345678", ".12345678"},
        {"0042.TN", ".0042.TN"}, {"1234567", ".1234567"},     {"99999999", ".99999999"}, {"00000000042", ".00000042"},
    };
    for (const auto& c : cases) {
        const auto id = ParseLegacyMessageId(QString::fromLatin1(c.id));
        ASSERT_TRUE(id) << c.id;
        EXPECT_EQ(LegacyMessageFileName(*id), QString::fromLatin1(c.file)) << c.id;
    }
}

TEST(LegacyMessageIds, InvalidIdsAreRefused)
{
    for (const char* text : {"123456789", "12a", "", ".", ".TN", "-1", "1.5", "0042.tn", "../0042", "0042/x"})
        EXPECT_FALSE(ParseLegacyMessageId(QString::fromLatin1(text))) << text;
    EXPECT_EQ(ParseLegacyIdRequest(QStringLiteral("12a")).kind, LegacyIdKind::Invalid);
}

TEST(LegacyMessageIds, RequestKinds)
{
    EXPECT_EQ(ParseLegacyIdRequest(QStringLiteral("*")).kind, LegacyIdKind::Wildcard);
    EXPECT_EQ(ParseLegacyIdRequest(QStringLiteral("SELECTED FILES")).kind, LegacyIdKind::Selected);
    const LegacyIdRequest range = ParseLegacyIdRequest(QStringLiteral("10-12"));
    ASSERT_EQ(range.kind, LegacyIdKind::Range);
    EXPECT_EQ(range.first.number, 10u);
    EXPECT_EQ(range.last.number, 12u);
    EXPECT_EQ(LegacyMessageFileName(range.first), QStringLiteral(".0010"));
    // The width follows the first number's length.
    const LegacyIdRequest wide = ParseLegacyIdRequest(QStringLiteral("00010-12"));
    EXPECT_EQ(LegacyMessageFileName(wide.last), QStringLiteral(".00000012"));
    EXPECT_EQ(ParseLegacyIdRequest(QStringLiteral("10-x")).kind, LegacyIdKind::Invalid);
    EXPECT_EQ(ParseLegacyIdRequest(QStringLiteral("0042")).kind, LegacyIdKind::Single);
}

} // namespace
