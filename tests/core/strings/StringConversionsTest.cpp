// Text crossing between ANSI, UTF-16, UTF-8 and automation values.

#include "core/strings/StringConversions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvia::Variant;

QString Wide(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TEST(StringConversions, WideToAnsi)
{
    struct Case
    {
        QString wide;
        std::string ansi;
    };
    const Case cases[] = {
        {"", ""},
        {"Plain", "Plain"},
        {Wide(u"Caf\u00E9 \u20AC5 \u2019"), "Caf\xE9 \x80" "5 \x92"},
        {Wide(u"\u0081\u009D"), "\x81\x9D"},           // the undefined bytes keep their value
        {Wide(u"\u0101\u017A\uFF21"), "azA"},          // best fit: accents dropped, full width
        {Wide(u"\u0141\u6F22"), "??"},                 // no equivalent
        {Wide(u"a\U0001F600b"), "a?b"},                // one character beyond the BMP: one byte
        {Wide(u"\xD800x"), "?x"},                      // a lone surrogate
        {QString("ab") + QChar(u'\0') + "cd", "ab"},   // ends at the first NUL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
        EXPECT_EQ(VariantToCStringA(CStringToVariant(c.wide)), c.ansi);
    }
}

TEST(StringConversions, AnsiToWide)
{
    struct Case
    {
        std::string ansi;
        QString wide;
    };
    const Case cases[] = {
        {"", ""},
        {"Plain", "Plain"},
        {"\x80\xE9\x9F", Wide(u"\u20AC\u00E9\u0178")},
        {"\x81\x8D\x8F\x90\x9D", Wide(u"\u0081\u008D\u008F\u0090\u009D")},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(AnsiToWide(c.ansi), c.wide);
        EXPECT_EQ(AnsiToWide(c.ansi.c_str()), c.wide);
    }
    EXPECT_TRUE(AnsiToWide(static_cast<const char*>(nullptr)).isEmpty());

    // Every byte survives a round trip.
    std::string allBytes;
    for (int b = 1; b < 256; ++b) {
        allBytes.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(WideToAnsi(AnsiToWide(allBytes)), allBytes);
}

TEST(StringConversions, Utf8RoundTrips)
{
    const QString texts[] = {
        "",
        "Plain",
        Wide(u"Gr\u00FC\u00DFe \u20AC"),
        Wide(u"\u6F22\u5B57 \u0141\u00F3d\u017A"),
        Wide(u"\U0001F600\U00010348"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const std::string utf8 = WideToUtf8(text);
        EXPECT_EQ(QString::fromUtf8(utf8), text);
        EXPECT_EQ(Utf8ToWide(utf8), text);
        EXPECT_EQ(Utf8ToWide(utf8.c_str()), text);
        EXPECT_EQ(WideToUtf8(reinterpret_cast<const char16_t*>(text.utf16())), utf8);
    }
    EXPECT_EQ(WideToUtf8(Wide(u"\u00E9")), "\xC3\xA9");
}

TEST(StringConversions, Utf8FaultsAndEdges)
{
    EXPECT_EQ(WideToUtf8(Wide(u"a\xDC00z")), "a\xEF\xBF\xBDz");
    EXPECT_EQ(Utf8ToWide(std::string("a\xFFz")), Wide(u"a\uFFFDz"));
    EXPECT_EQ(Utf8ToWide(std::string("a\xC3")), Wide(u"a\uFFFD"));  // cut inside a character
    EXPECT_EQ(Utf8ToWide(std::string("x\0y", 3)), "x");
    EXPECT_EQ(WideToUtf8(QString("x") + QChar(u'\0') + "y"), "x");
    EXPECT_TRUE(WideToUtf8(static_cast<const char16_t*>(nullptr)).empty());
    EXPECT_TRUE(Utf8ToWide(static_cast<const char*>(nullptr)).isEmpty());
    EXPECT_TRUE(WideToUtf8(QString()).empty());
}

TEST(StringConversions, Variants)
{
    const Variant text = CStringToVariant("Name");
    EXPECT_EQ(text.Type(), orvia::VT_BSTR);
    EXPECT_EQ(text.String(), "Name");
    EXPECT_EQ(CStringToVariant("").Type(), orvia::VT_BSTR);

    Variant target = Variant::FromI4(42);
    struct Case
    {
        Variant value;
        QString text;
    };
    const Case cases[] = {
        {Variant::FromI4(42), "42"},
        {Variant::FromR8(1.5), "1.5"},
        {Variant::FromBool(true), "True"},
        {Variant::FromString("abc"), "abc"},
        {Variant::FromByRef(&target), "42"},
        {Variant(), ""},
        {Variant::Null(), ""},
        {Variant::FromError(orvia::E_INVALIDARG), ""},
        {Variant::FromArray({Variant::FromI4(1)}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.Type());
        const Variant before = c.value;
        EXPECT_EQ(VariantToCString(c.value), c.text);
        EXPECT_EQ(c.value, before);
    }
}

} // namespace
