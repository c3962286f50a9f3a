#include "platform/codepages/CodePage.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvia;

namespace {

std::string AllBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

} // namespace

TEST(CodePage, EveryByteSurvivesRoundTripThroughUtf16AndUtf8)
{
    const std::string bytes = AllBytes();
    const QString wide = Cp1252ToUtf16(bytes);
    ASSERT_EQ(wide.size(), 256);

    bool lossy = true;
    EXPECT_EQ(Utf16ToCp1252(wide, &lossy), bytes);
    EXPECT_FALSE(lossy);

    lossy = true;
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(bytes), &lossy), bytes);
    EXPECT_FALSE(lossy);

    // Every byte has its own code unit.
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(b))), b) << b;
    }
}

struct CharCase
{
    unsigned char byte;
    char16_t unit;
};

class CodePageChars : public ::testing::TestWithParam<CharCase> {};

TEST_P(CodePageChars, MapsBothWays)
{
    const CharCase c = GetParam();
    EXPECT_EQ(Cp1252ToUnicode(c.byte), c.unit);
    EXPECT_EQ(UnicodeToCp1252(c.unit), c.byte);
}

INSTANTIATE_TEST_SUITE_P(CodePage, CodePageChars,
                         ::testing::Values(CharCase{0x41, u'A'}, CharCase{0x80, u'\u20AC'},    // euro sign
                                           CharCase{0x8A, u'\u0160'},                          // S caron
                                           CharCase{0x91, u'\u2018'}, CharCase{0x92, u'\u2019'},
                                           CharCase{0x93, u'\u201C'}, CharCase{0x94, u'\u201D'},
                                           CharCase{0x96, u'\u2013'}, CharCase{0x99, u'\u2122'},
                                           CharCase{0x9F, u'\u0178'}, CharCase{0xA0, u'\u00A0'},
                                           CharCase{0xE9, u'\u00E9'}, CharCase{0xFF, u'\u00FF'},
                                           // the undefined bytes keep their C1 control
                                           CharCase{0x81, u'\u0081'}, CharCase{0x8D, u'\u008D'},
                                           CharCase{0x8F, u'\u008F'}, CharCase{0x90, u'\u0090'},
                                           CharCase{0x9D, u'\u009D'}));

TEST(CodePage, CharactersWithoutAByteBecomeQuestionMarks)
{
    // U+0080 and U+0099 are C1 controls that the code page puts elsewhere.
    EXPECT_EQ(UnicodeToCp1252(u'\u0080'), -1);
    EXPECT_EQ(UnicodeToCp1252(u'\u0099'), -1);
    EXPECT_EQ(UnicodeToCp1252(u'\u0100'), -1);

    bool lossy = false;
    const QString text = QString::fromUtf16(u"a\u0100b\u4E2Dc\U0001F600d");
    EXPECT_EQ(Utf16ToCp1252(text, &lossy), "a?b?c?d");   // the surrogate pair is one '?'
    EXPECT_TRUE(lossy);

    lossy = false;
    EXPECT_EQ(Utf8ToCp1252("caf\xC3\xA9 \xE2\x82\xAC", &lossy), "caf\xE9 \x80");
    EXPECT_FALSE(lossy);

    lossy = false;
    EXPECT_EQ(Utf8ToCp1252("x\xFFy", &lossy), "x?y");   // malformed UTF-8
    EXPECT_TRUE(lossy);
}

TEST(CodePage, Utf16ToUtf8ReplacesLoneSurrogates)
{
    const char16_t units[] = {u'a', 0xD800, u'b', 0xDC00, 0xD83D, 0xDE00, 0xD83D};
    const QString text = QString::fromUtf16(units, 7);
    EXPECT_EQ(Utf16ToUtf8(text), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD");
}
