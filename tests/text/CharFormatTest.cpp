// Character formats: the record's layout, the conversions to and from
// logical fonts, and the character sets' accepted characters.

#include "text/richtext/CharFormat.h"
#include "text/richtext/CharSetAcceptsChar.h"
#include "text/richtext/DigitSubstitution.h"
#include "text/richtext/LanguageLTR.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvia {
namespace {

TEST(CharFormat, LogFontRoundTrip)
{
    LogFontA font;
    font.lfHeight = -32;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfCharSet = 161;
    std::strcpy(font.lfFaceName, "Liberation Serif");

    CharFormat2A format;
    LogFontToCharFormat(font, &format);
    EXPECT_EQ(format.yHeight, 32 * 15);   // 24 pt in twips
    EXPECT_EQ(format.FaceName(), "Liberation Serif");
    EXPECT_TRUE(format.IsBold());
    EXPECT_TRUE(format.IsItalic());
    EXPECT_EQ(format.dwEffects & kCfeUnderline, kCfeUnderline);
    EXPECT_EQ(format.dwEffects & kCfeStrikeOut, 0u);
    EXPECT_EQ(format.bCharSet, 161);
    const uint32_t fontBits = kCfmFontMask & ~kCfmKerning;   // kerning is no part of a logical font
    EXPECT_EQ(format.dwMask & fontBits, fontBits);

    const LogFontA back = CharFormatToLogFont(format);
    EXPECT_EQ(back.lfHeight, -32);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfUnderline, 1);
    EXPECT_EQ(back.lfCharSet, 161);
    EXPECT_STREQ(back.lfFaceName, "Liberation Serif");
}

TEST(CharFormat, VerticalMarksAreDroppedOnceAndForAll)
{
    const struct
    {
        const char* given;
        const char* kept;
    } cases[] = {
        {"@Arial", "Arial"},
        {"@@@Arial", "Arial"},
        {"@", ""},
        {"Ar@ial", "Ar@ial"},
        {"@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        orvia::CharFormat2A format;
        format.SetFaceName(c.given);
        EXPECT_EQ(format.FaceName(), c.kept);
        orvia::CharFormat2A again = format;
        again.SetFaceName(format.FaceName());
        EXPECT_EQ(0, std::memcmp(again.szFaceName, format.szFaceName, sizeof(format.szFaceName)));
    }
}

TEST(CharFormat, FontRequestFollowsWeightAndFace)
{
    CharFormat2A format = DefaultCharFormat();
    EXPECT_EQ(format.ToFontRequest().family, "Arial");
    EXPECT_EQ(format.ToFontRequest().weight, 400);
    format.wWeight = 900;
    EXPECT_EQ(format.ToFontRequest().weight, 900);
    format.dwMask &= ~kCfmWeight;
    format.dwEffects |= kCfeBold;
    EXPECT_EQ(format.ToFontRequest().weight, 700);
    // Face names are Windows-1252; the request is UTF-8.
    format.SetFaceName("Caf\xE9");
    EXPECT_EQ(format.ToFontRequest().family, "Caf\xC3\xA9");
    // A long name is cut to the field, NUL-terminated.
    format.SetFaceName(std::string(40, 'x'));
    EXPECT_EQ(format.FaceName().size(), 31u);
    EXPECT_DOUBLE_EQ(DefaultCharFormat().PixelSize(), 32.0);
}

TEST(CharSetAcceptsChar, Table)
{
    struct Case
    {
        uint8_t charSet;
        char16_t code;
        bool accepted;
    };
    const Case cases[] = {
        {kAnsiCharSet, u'A', true},           {kAnsiCharSet, 0xFF, true},
        {kAnsiCharSet, 0x100, false},         {kAnsiCharSet, u'日', false},
        {kShiftJisCharSet, u'日', true},      {kShiftJisCharSet, u'A', false},
        {kShiftJisCharSet, 0x3001, true},     {kHangulCharSet, 0xAC00, true},
        {kHangulCharSet, 0xD7AF, true},       {kHangulCharSet, 0xD7B0, false},
        {kHangulCharSet, 0x1100, true},       {kGb2312CharSet, 0x3400, true},
        {kGb2312CharSet, 0x4DBF, true},       {kGb2312CharSet, 0x9FFF, true},
        {kChineseBig5CharSet, 0x2FFF, false}, {kChineseBig5CharSet, 0x3040, false},
        {161, 0x03A9, true},                  {177, u'A', true},
        {2, 0xF041, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharSetAcceptsChar(c.charSet, c.code), c.accepted)
            << int(c.charSet) << " " << std::hex << int(c.code);
}

TEST(LanguageLTR, Table)
{
    struct Case
    {
        uint32_t language;
        bool leftToRight;
    };
    const Case cases[] = {
        {0x0409, true},  {0x0401, false}, {0x040D, false}, {0x0429, false}, {0x0420, false},
        {0x0439, true},  {0x0411, true},  {0x0C01, false}, {0x0000, true},  {0x0480, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageLTR(c.language), c.leftToRight) << std::hex << c.language;
}

TEST(DigitSubstitution, NativeDigits)
{
    EXPECT_EQ(NationalDigitZero(0x0401), 0x0660);   // Arabic
    EXPECT_EQ(NationalDigitZero(0x0429), 0x06F0);   // Persian
    EXPECT_EQ(NationalDigitZero(0x0439), 0x0966);   // Hindi
    EXPECT_EQ(NationalDigitZero(0x0409), 0);        // English writes 0-9
    EXPECT_EQ(ScriptDigitZero(U'ب'), 0x0660);
    EXPECT_EQ(ScriptDigitZero(U'क'), 0x0966);
    EXPECT_EQ(ScriptDigitZero(U'a'), 0);
    EXPECT_EQ(ScriptDigitZero(U'א'), 0);              // Hebrew writes 0-9
}

} // namespace
} // namespace orvia
