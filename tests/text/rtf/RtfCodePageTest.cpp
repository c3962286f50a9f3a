// Code pages of the RTF reader: conversions, font character sets and
// languages.

#include "text/rtf/RtfCodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace orvia {
namespace {

TEST(RtfCodePageTest, BytesConvertInTheirCodePage)
{
    const struct
    {
        int32_t codePage;
        std::string bytes;
        const char16_t* text;
    } cases[] = {
        {0, "A\x80\xe9", u"A\u20ac\u00e9"},
        {1252, "\x80\x81\xff", u"\u20ac\u0081\u00ff"},
        {1250, "\x8a\xe8", u"\u0160\u010d"},
        {1251, "\xc0\xe0\xa8", u"\u0410\u0430\u0401"},
        {1253, "\xc1\xe1", u"\u0391\u03b1"},
        {1253, "\xaa", u"\ufffd"},
        {1254, "\xfd\xf0", u"\u0131\u011f"},
        {1255, "\xe0\xfa", u"\u05d0\u05ea"},
        {1256, "\xc7\xe1", u"\u0627\u0644"},
        {1257, "\xe0", u"\u0105"},
        {1258, "\xe0", u"\u00e0"},
        {874, "\xa1", u"\u0e01"},
        {866, "\x80", u"\u0410"},
        {437, "\x80", u"\u00c7"},
        {10000, "\x80", u"\u00c4"},
        {65001, "\xe2\x82\xac", u"\u20ac"},
        {12345, "\x80", u"\u20ac"},
        {1251, std::string("a\0b", 3), u"ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfCodePageToUtf16(c.codePage, c.bytes).toStdU16String(), std::u16string(c.text)) << c.codePage;
}

TEST(RtfCodePageTest, DoubleBytePagesWhenQtHasThem)
{
    if (!RtfCodePageSupported(932))
        GTEST_SKIP() << "no Shift-JIS converter in this Qt build";
    EXPECT_EQ(RtfCodePageToUtf16(932, "\x82\xa0").toStdU16String(), u"\u3042");
    EXPECT_EQ(RtfCodePageToUtf16(936, "\xc4\xe3").toStdU16String(), u"\u4f60");
    EXPECT_EQ(RtfCodePageToUtf16(949, "\xb0\xa1").toStdU16String(), u"\uac00");
    EXPECT_EQ(RtfCodePageToUtf16(950, "\xa4\x40").toStdU16String(), u"\u4e00");
}

TEST(RtfCodePageTest, SingleByteUnitsRoundTrip)
{
    for (int32_t codePage : {0, 437, 850, 866, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 10000}) {
        for (int byte = 1; byte < 256; ++byte) {
            const std::string bytes(1, static_cast<char>(byte));
            const QString text = RtfCodePageToUtf16(codePage, bytes);
            ASSERT_EQ(text.size(), 1);
            if (text[0] == QChar(0xFFFD))
                continue;
            EXPECT_EQ(RtfUnicodeToCodePageByte(codePage, text[0].unicode()), byte) << codePage << " " << byte;
        }
    }
    EXPECT_EQ(RtfUnicodeToCodePageByte(1251, u'\u03b1'), -1);
    EXPECT_EQ(RtfUnicodeToCodePageByte(932, u'\u3042'), -1);
}

TEST(RtfCodePageTest, CharsetsAndLanguagesName)
{
    const struct
    {
        uint8_t charset;
        int32_t codePage;
    } charsets[] = {{0, 0}, {1, 0}, {2, 0}, {77, 10000}, {128, 932}, {129, 949}, {134, 936}, {136, 950},
                    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
                    {204, 1251}, {222, 874}, {238, 1250}, {255, 437}, {99, 0}};
    for (const auto& c : charsets)
        EXPECT_EQ(RtfCharsetCodePage(c.charset), c.codePage) << int(c.charset);

    const struct
    {
        uint32_t lcid;
        int32_t codePage;
    } languages[] = {{0x0409, 1252}, {0x0407, 1252}, {0x0419, 1251}, {0x0408, 1253}, {0x040D, 1255},
                     {0x0401, 1256}, {0x0429, 1256}, {0x0415, 1250}, {0x041F, 1254}, {0x0425, 1257},
                     {0x042A, 1258}, {0x041E, 874}, {0x0411, 932}, {0x0412, 949}, {0x0804, 936},
                     {0x0404, 950}, {0x0C04, 950}, {0x041A, 1250}, {0x0C1A, 1251}, {0x081A, 1250},
                     {0x042C, 1254}, {0x082C, 1251}, {0x0439, 0}, {0, 0}, {0x10407, 1252}};
    for (const auto& c : languages)
        EXPECT_EQ(LanguageCodePage(c.lcid), c.codePage) << std::hex << c.lcid;
}

} // namespace
} // namespace orvia
