// The RTF reader against a recording sink: text runs, paragraphs,
// formatting, fonts, colours, code pages, Unicode and malformed input.

#include "RecordingRtfSink.h"

#include "text/rtf/KeyboardLanguage.h"
#include "text/rtf/RtfParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvia::test {
namespace {

using Lines = std::vector<std::string>;

// A sink that knows the current format (Arial, height 50) and the current
// text and background colours.
class RtfParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sink.fonts[-1] = MakeFont("Arial", 50);
        sink.colours[{kRtfColorText, -1}] = 0xFF112233u;
        sink.colours[{kRtfColorBackground, -1}] = 0x80000000u;
    }

    int32_t Parse(std::string_view rtf)
    {
        CRtfParser parser(&sink);
        return parser.Parse(rtf);
    }

    RecordingRtfSink sink;
};

TEST_F(RtfParserTest, GroupDeliversFormatColoursTextAndParagraphCalls)
{
    EXPECT_EQ(Parse("{\\rtf1 Hello}"), CRtfParser::kOk);
    EXPECT_EQ(sink.log, (Lines{"P0", "FArial,h50,w400,i0,u0,c0,p0", "C0=ff112233", "C3=80000000", "THello", "P0",
                               "P0"}));
}

TEST_F(RtfParserTest, ParagraphMarkIsHeldBackUntilMoreTextFollows)
{
    EXPECT_EQ(Parse("A\\par B"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("T"), (Lines{"TA", "T\rB"}));

    RecordingRtfSink atEnd;
    CRtfParser parser(&atEnd);
    EXPECT_EQ(parser.Parse("Hello\\par}"), CRtfParser::kErrUnmatchedClose);
    EXPECT_EQ(atEnd.Text(), u"Hello");
}

TEST_F(RtfParserTest, ParagraphMarksReportTheAlignment)
{
    EXPECT_EQ(Parse("\\qc A\\par\\qr B\\n C"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("PT"), (Lines{"TA", "P2", "T\rB", "P3", "T\rC", "P3"}));
}

TEST_F(RtfParserTest, TextRunsEndOnlyAtControlWordsAndBraces)
{
    EXPECT_EQ(Parse("one two\r\nthree{\\i four}five\\tab six"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("T"), (Lines{"Tone twothree", "Tfour", "Tfive", "T\tsix"}));
}

TEST_F(RtfParserTest, LiteralSymbolsAndQuotes)
{
    EXPECT_EQ(Parse("\\{a\\}\\\\\\ldblquote q\\rdblquote"), CRtfParser::kOk);
    EXPECT_EQ(sink.Text(), u"{a}\\\"q\"");
}

TEST_F(RtfParserTest, BoldWeightsFollowTheTable)
{
    const struct
    {
        const char* rtf;
        const char* format;
    } cases[] = {
        {"\\b x", "FArial,h50,w700,i0,u0,c0,p0"},
        {"\\b0 x", "FArial,h50,w400,i0,u0,c0,p0"},
        {"\\b2 x", "FArial,h50,w800,i0,u0,c0,p0"},
        {"\\b-1 x", "FArial,h50,w300,i0,u0,c0,p0"},
        {"\\b-2 x", "FArial,h50,w200,i0,u0,c0,p0"},
        {"\\b5 x", "FArial,h50,w400,i0,u0,c0,p0"},
        {"\\i\\ul x", "FArial,h50,w400,i1,u1,c0,p0"},
        {"\\i\\ul\\ulnone\\i0 x", "FArial,h50,w400,i0,u0,c0,p0"},
        {"\\b\\i\\ul\\fs30\\plain x", "FArial,h30,w400,i0,u0,c0,p0"},
        {"\\fs x", "FArial,h50,w400,i0,u0,c0,p0"},
        {"\\fs99999999999999999999999 x", "FArial,h2147483647,w400,i0,u0,c0,p0"},
        {"\\fs-99999999999999999999999 x", "FArial,h-2147483648,w400,i0,u0,c0,p0"},
    };
    for (const auto& c : cases) {
        RecordingRtfSink one;
        one.fonts[-1] = MakeFont("Arial", 50);
        CRtfParser parser(&one);
        EXPECT_EQ(parser.Parse(c.rtf), CRtfParser::kOk) << c.rtf;
        EXPECT_EQ(one.Lines("F"), Lines{c.format}) << c.rtf;
    }
}

TEST_F(RtfParserTest, FormatChangesApplyFromTheRightCharacter)
{
    EXPECT_EQ(Parse("a{\\b b}c"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("FT"), (Lines{"FArial,h50,w400,i0,u0,c0,p0", "Ta", "FArial,h50,w700,i0,u0,c0,p0", "Tb",
                                      "FArial,h50,w400,i0,u0,c0,p0", "Tc"}));
}

TEST_F(RtfParserTest, FontTableEntriesSelectFaceFamilyPitchAndCharset)
{
    const char* rtf = "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fprq2\\fcharset204 Times New "
                      "Roman;}{\\f1 Ignored;}}\\f1\\fs40 abc\\'e0 \\f0 \\'e0}";
    EXPECT_EQ(Parse(rtf), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("FT"), (Lines{"FTimes New Roman,h40,w400,i0,u0,c204,p18", "Tabc\u0430 ",
                                      "FArial,h40,w400,i0,u0,c0,p32", "T\u00e0"}));
}

TEST_F(RtfParserTest, FontKeepsSizeWeightItalicAndUnderlineOfTheCurrentFormat)
{
    EXPECT_EQ(Parse("{\\fonttbl{\\f2\\b0\\fs10 Courier;}}\\b\\i\\ul\\fs60\\f2 x"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("F"), Lines{"FCourier,h60,w700,i1,u1,c0,p0"});
}

TEST_F(RtfParserTest, FontsTheTableDoesNotDefineComeFromTheSink)
{
    sink.fonts[3] = MakeFont("Hot Key Three", 70, 700);
    sink.colours[{kRtfColorText, -1}] = 0xFF445566u;
    sink.recordQueries = true;
    EXPECT_EQ(Parse("a\\f3 b\\f4 c"), CRtfParser::kOk);
    // Font 3: the sink's format and its colours again; font 4: unknown, the
    // format stays.
    EXPECT_EQ(sink.Lines("gFCT"),
              (Lines{"gf-1", "gc0,-1", "gc1,-1", "gc2,-1", "gc3,-1", "FArial,h50,w400,i0,u0,c0,p0", "C0=ff445566",
                     "C3=80000000", "Ta", "gf3", "gc0,-1", "gc1,-1", "gc2,-1", "gc3,-1",
                     "FHot Key Three,h70,w700,i0,u0,c0,p0", "C0=ff445566", "C3=80000000", "Tb", "gf4", "Tc"}));
}

TEST_F(RtfParserTest, FontByName)
{
    sink.fontsByName["Sink Face"] = MakeFont("Sink Face", 20);
    EXPECT_EQ(Parse("{\\fonttbl{\\f0 Table Face;}{\\f1\\fs8 Table Face;}}\\fname Table Face;a\\fname Sink Face;b"
                    "\\fname Nobody;c{\\fname Inner;d}e"),
              CRtfParser::kOk);
    // The last table entry of a name counts; a name nobody knows becomes the
    // face; a group puts the earlier font back.
    EXPECT_EQ(sink.Lines("FT"), (Lines{"FTable Face,h50,w400,i0,u0,c0,p0", "Ta", "FSink Face,h20,w400,i0,u0,c0,p0",
                                      "Tb", "FNobody,h20,w400,i0,u0,c0,p0", "Tc", "FInner,h20,w400,i0,u0,c0,p0",
                                      "Td", "FNobody,h20,w400,i0,u0,c0,p0", "Te"}));
}

TEST_F(RtfParserTest, FaceNamesKeepTheirFirst31Bytes)
{
    const std::string longName(40, 'N');
    EXPECT_EQ(Parse("{\\fonttbl{\\f0 " + longName + ";}}\\f0 x"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("F"), Lines{"F" + std::string(31, 'N') + ",h50,w400,i0,u0,c0,p0"});
}

TEST_F(RtfParserTest, ColourTableEntriesAndSelection)
{
    EXPECT_EQ(Parse("{\\colortbl;\\red255\\green0\\blue0;\\red300\\alpha64;}\\cf1 a\\cf2 b\\cf0 c"), CRtfParser::kOk);
    // Entry 0 is the current colour; entry 1 keeps the alpha; entry 2 keeps
    // green and blue of entry 1 and clamps red.
    EXPECT_EQ(sink.Lines("CT"),
              (Lines{"C0=ff0000ff", "C3=80000000", "Ta", "C0=400000ff", "Tb", "C0=ff112233", "Tc"}));
}

TEST_F(RtfParserTest, ColoursTheTableDoesNotDefineComeFromTheSink)
{
    sink.colours[{kRtfColorBackground, 2}] = 0xFF00FF00u;
    sink.colours[{kRtfColorSecond, 7}] = 0x11223344u;
    EXPECT_EQ(Parse("\\cb2\\ce7\\cf9 x"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("C"), (Lines{"C0=ff112233", "C1=11223344", "C3=ff00ff00"}));
}

TEST_F(RtfParserTest, AfterAGroupOnlyColoursTheSinkKnowsAreSentAgain)
{
    EXPECT_EQ(Parse("a{\\b b}c"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("C"), (Lines{"C0=ff112233", "C3=80000000", "C0=ff112233", "C3=80000000"}));

    RecordingRtfSink bare;  // knows no format and no colour
    CRtfParser parser(&bare);
    EXPECT_EQ(parser.Parse("a{b}{\\ce0 c}d"), CRtfParser::kOk);
    EXPECT_EQ(bare.Lines("FCT"), (Lines{"Ta", "Tb", "C1=00000000", "Tc", "C1=00000000", "Td"}));
}

TEST_F(RtfParserTest, CodePagesOfDocumentFontAndLanguage)
{
    const struct
    {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {"\\'e0", u"\u00e0"},
        {"\\ansicpg1253 \\'e1", u"\u03b1"},
        {"\\ansicpg1251 \\'e0\\'e1", u"\u0430\u0431"},
        {"{\\fonttbl{\\f2\\cpg1255 Foo;}}\\f2 \\'e0", u"\u05d0"},
        {"{\\fonttbl{\\f2\\fcharset178 Foo;}}\\f2 \\'c7", u"\u0627"},
        {"{\\fonttbl{\\f2\\fcharset161\\cpg1251 Foo;}}\\f2 \\'e0", u"\u0430"},
        {"\\lang1049 \\'e0", u"\u0430"},
        {"\\ansicpg1251\\lang1032 \\'e1", u"\u03b1"},
        {"\\deflang1049\\lang1033 \\'e0\\plain\\'e0", u"\u00e0\u0430"},
        {"\\ansicpg1251 {\\lang1032 \\'e1}\\'e1", u"\u03b1\u0431"},
        {"\\bin2 \xe0\xe1", u"\u00e0\u00e1"},
    };
    for (const auto& c : cases) {
        RecordingRtfSink one;
        CRtfParser parser(&one);
        EXPECT_EQ(parser.Parse(c.rtf), CRtfParser::kOk) << c.rtf;
        EXPECT_EQ(one.Text(), std::u16string(c.text)) << c.rtf;
    }
}

TEST_F(RtfParserTest, LanguageFollowsTheTextAndIsPutBack)
{
    ASSERT_EQ(CurrentKeyboardLanguage(), kDefaultKeyboardLanguage);
    {
        CRtfParser parser(&sink);
        EXPECT_EQ(parser.Parse("\\lang1037 x"), CRtfParser::kOk);
        EXPECT_EQ(CurrentKeyboardLanguage(), 1037);
    }
    EXPECT_EQ(CurrentKeyboardLanguage(), kDefaultKeyboardLanguage);
}

TEST_F(RtfParserTest, UnicodeUnitsAndFallbackSkipping)
{
    const struct
    {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {"\\uc1\\u8364?abc def", u"\u20ac def"},
        {"\\u8364?abc def", u"\u20ac?abc def"},
        {"\\uc1\\u8364\\'80 x", u"\u20ac x"},
        {"\\uc1\\u8364 ab;cd", u"\u20accd"},
        {"\\uc2\\u8364 ab cd", u"\u20ac cd"},
        {"\\uc1\\u-3913 ?", u"\uf0b7"},
        {"\\uc1\\u8364{\\b x}y", u"\u20acxy"},
        {"\\uc1\\u8364\\b x", u"\u20acx"},
        {"\\uc0\\u65 B", u"AB"},
        {"\\uc2147483647\\u65 abc", u"A"},
        {"{\\uc1\\u66 x}\\u67 y", u"BCy"},
        {"\\u0 x", u"x"},
        {"A\\par\\u8364 B", u"A\r\u20acB"},
    };
    for (const auto& c : cases) {
        RecordingRtfSink one;
        CRtfParser parser(&one);
        EXPECT_EQ(parser.Parse(c.rtf), CRtfParser::kOk) << c.rtf;
        EXPECT_EQ(one.Text(), std::u16string(c.text)) << c.rtf;
    }
}

TEST_F(RtfParserTest, SurrogatePairsFromUnicodeWordsGoOutTogether)
{
    EXPECT_EQ(Parse("\\uc1\\u-10179?\\u-8704? x\\uc0\\u55357 y"), CRtfParser::kOk);
    ASSERT_EQ(sink.texts.size(), 4u);
    EXPECT_EQ(sink.texts[0], u"\U0001F600");
    EXPECT_EQ(sink.texts[1], u" x");
    EXPECT_EQ(sink.texts[2], std::u16string(1, char16_t(0xD83D)));
    EXPECT_EQ(sink.texts[3], u"y");
}

TEST_F(RtfParserTest, UnicodeInsideNamesBecomesCodePageBytes)
{
    EXPECT_EQ(Parse("\\ansicpg1251{\\fonttbl{\\f0\\uc0\\u1040 rial;}}\\f0 x"), CRtfParser::kOk);
    EXPECT_EQ(sink.Lines("F"), Lines{"F\xc0rial,h50,w400,i0,u0,c0,p0"});
}

TEST_F(RtfParserTest, SkippedDestinationsAndUnknownWords)
{
    const struct
    {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {"{\\*\\unknown hidden}x", u"x"},
        {"\\unknown x", u"x"},
        {"{\\info{\\title t}{\\author a}}x", u"x"},
        {"{\\stylesheet{\\s0 Normal;}}x", u"x"},
        {"{\\pict\\bin4 {{}}}x", u"x"},
        {"{\\*\\b}x", u"x"},
        {"{\\header\\b\\trans T;\\u65 \\img a;}x", u"x"},
        {"\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz x", u"x"},
        {"\\~\\-\\_x", u"x"},
        {"\\b- x", u"- x"},
    };
    for (const auto& c : cases) {
        RecordingRtfSink one;
        CRtfParser parser(&one);
        EXPECT_EQ(parser.Parse(c.rtf), CRtfParser::kOk) << c.rtf;
        EXPECT_EQ(one.Text(), std::u16string(c.text)) << c.rtf;
        EXPECT_TRUE(one.Lines("QDO").empty()) << c.rtf;
    }
}

TEST_F(RtfParserTest, BinaryBytesAreRawCharacters)
{
    const struct
    {
        std::string rtf;
        const char16_t* text;
    } cases[] = {
        {"\\bin3 {}\\x", u"{}\\x"},
        {"\\bin0 {x", u"{x"},
        {"\\bin x", u"x"},
        {"\\bin-5 {x", u"{x"},
        {"\\bin999999999999 ab", u"ab"},
        {"\\bin99999999999999999999999999 ab", u"ab"},
    };
    for (const auto& c : cases) {
        RecordingRtfSink one;
        CRtfParser parser(&one);
        EXPECT_EQ(parser.Parse(c.rtf), CRtfParser::kOk) << c.rtf;
        EXPECT_EQ(one.Text(), std::u16string(c.text)) << c.rtf;
    }
}

TEST_F(RtfParserTest, MalformedInputStopsWithItsErrorAfterDeliveringWhatCameBefore)
{
    const struct
    {
        std::string rtf;
        int32_t result;
        const char16_t* text;
    } cases[] = {
        {"}", CRtfParser::kErrUnmatchedClose, u""},
        {"{\\rtf1 x}}y", CRtfParser::kErrUnmatchedClose, u"x"},
        {"{\\rtf1 x} after", CRtfParser::kOk, u"x after"},
        {"{\\rtf1 x", CRtfParser::kErrGroupOpen, u"x"},
        {"{\\rtf1 x{", CRtfParser::kErrGroupOpen, u"x"},
        {"ab\\'zz", CRtfParser::kErrBadHex, u"ab"},
        {"ab\\'4", CRtfParser::kOk, u"ab"},
        {"ab\\", CRtfParser::kOk, u"ab"},
        {"ab\\u", CRtfParser::kOk, u"ab"},
        {std::string(5000, '{'), CRtfParser::kErrOutOfMemory, u""},
        {"{\\colortbl" + std::string(5000, ';') + "}x", CRtfParser::kErrBadTable, u""},
        {std::string("a\0b", 3), CRtfParser::kOk, u"a"},
        {"\\trans unfinished", CRtfParser::kErrGroupOpen, u""},
        {"{\\trans T}", CRtfParser::kErrGroupOpen, u""},
    };
    for (const auto& c : cases) {
        RecordingRtfSink one;
        CRtfParser parser(&one);
        EXPECT_EQ(parser.Parse(c.rtf), c.result) << c.rtf.substr(0, 40);
        EXPECT_EQ(one.Text(), std::u16string(c.text)) << c.rtf.substr(0, 40);
    }
}

TEST_F(RtfParserTest, TooManyFontEntriesStop)
{
    std::string rtf = "{\\fonttbl";
    for (int i = 0; i < 5000; ++i)
        rtf += "{\\f" + std::to_string(i) + " F;}";
    rtf += "}x";
    EXPECT_EQ(Parse(rtf), CRtfParser::kErrBadTable);
}

TEST_F(RtfParserTest, ParserWithoutSinkReadsEverything)
{
    CRtfParser parser(nullptr);
    EXPECT_EQ(parser.Parse("{\\rtf1{\\fonttbl{\\f0 A;}}\\f0\\f5\\cf3\\trans x;\\pause\\img a;\\inva1 t}"),
              CRtfParser::kOk);
    EXPECT_EQ(parser.Depth(), 1);
}

} // namespace
} // namespace orvia::test
