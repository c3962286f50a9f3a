// Text helpers: escaping, URL encoding, parameters, splitting and joining,
// numbers, UTF-8 and the string object.

#include "pel/PelTestSupport.h"
#include "pel/strings/ParamMap.h"
#include "pel/strings/String.h"
#include "pel/strings/StringVector.h"
#include "pel/strings/TextConversions.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::pel;
using orvia::pel::test::Utf8;

TEST(PelText, XmlEscapeTable)
{
    const struct {
        WString in;
        WString out;
    } cases[] = {
        {u"a<b", u"a&lt;b"},
        {u"\"&'<>", u"&quot;&amp;&apos;&lt;&gt;"},
        {u"a\tb", u"a&#9;b"},
        {u"\n\r", u"&#10;&#13;"},
        {u"a\x07z", u"az"},
        {u"\u00E9", u"&#233;"},
        {u"\U0001F600", u"&#128512;"}, // one reference for a surrogate pair
        {u"plain ~", u"plain ~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlEscape(c.in.c_str()), c.out) << Utf8(c.in);
    EXPECT_EQ(XmlEscape("\xE9<"), "&#233;&lt;");
    EXPECT_EQ(XmlEscape(static_cast<const WChar*>(nullptr)), u"");
}

TEST(PelText, UrlEncodingTable)
{
    EXPECT_EQ(UrlEncode(u"a b&c"), u"a+b%26c");
    EXPECT_EQ(UrlEncode(u"1+1=2 %"), u"1%2B1%3D2+%25");
    const struct {
        WString in;
        WString out;
    } decodes[] = {
        {u"a+b%26c", u"a b&c"},
        {u"%00x", u"%00x"},
        {u"%zz", WString(1, static_cast<WChar>(595))},
        {u"%4", u"%4"},
        {u"100%", u"100%"},
    };
    for (const auto& c : decodes)
        EXPECT_EQ(UrlDecode(c.in.c_str(), 0), c.out) << Utf8(c.in);
    EXPECT_EQ(UrlDecode(u"a+b+c", 3), u"a b");
    EXPECT_EQ(HexPairValue(u"4"), 0);
    EXPECT_EQ(HexPairValue(u"1f"), 31);
}

TEST(PelText, ParameterTable)
{
    CParamMap params;
    params.Parse(u"x=1&y=&z");
    WString value;
    EXPECT_EQ(params.Get(u"x", value), 0);
    EXPECT_EQ(value, u"1");
    EXPECT_EQ(params.Get(u"y", value), 0);
    EXPECT_EQ(value, u"");
    EXPECT_EQ(params.Get(u"z", value), 0);
    EXPECT_EQ(value, u"");
    EXPECT_EQ(params.Get(u"w", value), PEL_E_MISSINGPARAM);
    params.Parse(u"x=1&x=2&a%20b=c+d");
    EXPECT_EQ(WString(params.Find(u"x")), u"1");
    EXPECT_EQ(WString(params.Find(u"a b")), u"c d");

    CStringVector list;
    EXPECT_EQ(list.AddParams(&params), 0);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetAt(0), u"a b");
    EXPECT_EQ(list.GetAt(3), u"1");
    EXPECT_EQ(list.AddParams(nullptr), PEL_E_INVALIDARG);
}

TEST(PelText, SplitAndJoinTables)
{
    const struct {
        WString text;
        std::vector<WString> pieces;
    } charCases[] = {
        {u"a,,b,", {u"a", u"", u"b"}},
        {u"", {u""}},
        {u"a", {u"a"}},
        {u",", {u""}},
    };
    for (const auto& c : charCases) {
        CStringVector list;
        list.SplitAtChar(c.text.c_str(), u',');
        ASSERT_EQ(list.Count(), static_cast<int>(c.pieces.size())) << Utf8(c.text);
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.GetAt(i), c.pieces[static_cast<size_t>(i)]);
        EXPECT_EQ(list.Cursor(), -1);
    }
    const struct {
        const WChar* text;
        const WChar* separator;
        int count;
        WString joined;
    } stringCases[] = {
        {u"a::b::", u"::", 3, u"a|b|"},
        {u"ab", u"", 1, u"ab"},
        {u"", u"::", 0, u""},
        {nullptr, u"::", 0, u""},
    };
    for (const auto& c : stringCases) {
        CStringVector list;
        EXPECT_EQ(list.SplitAtString(c.text, c.separator), c.count);
        WString joined;
        EXPECT_EQ(list.JoinWithString(u"|", joined), c.joined.empty() ? 0 : c.count);
        EXPECT_EQ(joined, c.joined);
    }
    CStringVector pair;
    pair.Add(u"a");
    pair.Add(u"b");
    WString out;
    pair.JoinWithChar(u',', out);
    EXPECT_EQ(out, u"a,b,");
    EXPECT_EQ(pair.JoinWithString(nullptr, out), 2);
    EXPECT_EQ(out, u"ab");
    EXPECT_EQ(pair.GetAt(2), u"");
}

TEST(PelText, NumbersAndUrls)
{
    EXPECT_EQ(FormatLong(-42), "-42");
    WString out = u"untouched";
    EXPECT_EQ(OffsetNumber(u"41", 1, 10, out), 0);
    EXPECT_EQ(out, u"42");
    EXPECT_EQ(OffsetNumber(u"ff", 1, 16, out), 0);
    EXPECT_EQ(out, u"256");
    out = u"untouched";
    EXPECT_EQ(OffsetNumber(u"99999999999", 1, 10, out), PEL_E_RANGE);
    EXPECT_EQ(out, u"untouched");

    WString scheme = u"-", host, port = u"-", path;
    SplitUrl(u"http://host:8080/a/b", &scheme, &host, &port, &path);
    EXPECT_EQ(scheme, u"http");
    EXPECT_EQ(host, u"host");
    EXPECT_EQ(port, u"8080");
    EXPECT_EQ(path, u"a/b");
    scheme = u"-";
    port = u"-";
    SplitUrl(u"server", &scheme, &host, &port, &path);
    EXPECT_EQ(scheme, u"-");
    EXPECT_EQ(host, u"server");
    EXPECT_EQ(port, u"-");
    EXPECT_EQ(path, u"");
    SplitUrl(u"x://h/p", nullptr, nullptr, nullptr, nullptr); // every output may be null
}

TEST(PelText, Utf8RefusesInvalidSequences)
{
    WString out;
    FromUtf8(out, "caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(out, u"caf\u00E9 \U0001F600");
    std::string back;
    ToUtf8(back, out.c_str());
    EXPECT_EQ(back, "caf\xC3\xA9 \xF0\x9F\x98\x80");
    testing::internal::CaptureStdout();
    FromUtf8(out, "ok\xC3(");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, u"ok");
    EXPECT_EQ(printed, "ERROR - MultiByteToWideChar - Invalid character found in source string.. (0x459)\n");
}

TEST(PelString, HoldsTextAndAnswersNoInterface)
{
    auto* text = new CString("hello");
    IString* asInterface = text;
    EXPECT_EQ(WString(asInterface->GetString()), u"hello");
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(asInterface->QueryInterface(IID_IUnknown, &out), PEL_E_NOINTERFACE);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(asInterface->AddRef(), 2);
    EXPECT_EQ(text->GetRefCount(), 2);
    EXPECT_EQ(text->GetClassName(), u"CObject");
    asInterface->Release();
    asInterface->Release();
}

} // namespace
