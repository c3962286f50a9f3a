// The three writer formats, byte for byte, and that each reads back.

#include "pel/PelTestSupport.h"
#include "pel/stream/MemoryStream.h"
#include "pel/strings/TextConversions.h"
#include "pel/xml/Element.h"
#include "pel/xml/ElementBuilders.h"
#include "pel/xml/XmlParse.h"
#include "pel/xml/XmlWriters.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::pel;
using orvia::pel::test::Held;
using orvia::pel::test::Utf8;

// a (text "hi") with one child b (text "x").
CElement* SampleTree()
{
    CElement* a = CreateTextElement(u"a", u"hi");
    AddTextElement(a, u"b", u"x");
    return a;
}

std::string StreamFormat(CElement* element, int depth)
{
    std::string out;
    EXPECT_EQ(element->WriteToString(out, depth, false), 0);
    return out;
}

TEST(PelXmlWrite, StreamFormatByteForByte)
{
    Held<CElement> a(SampleTree());
    EXPECT_EQ(StreamFormat(a.get(), 0), "<a>hi\r\n    <b>x</b>\r\n</a>\r\n");

    Held<CElement> c(CreateElement(u"c"));
    c->SetAttribute(u"id", u"1");
    EXPECT_EQ(StreamFormat(c.get(), 1), "    <c id='1'/>\r\n");

    Held<CElement> nested(CreateElement(u"n"));
    nested->AppendChild(a.get());
    EXPECT_EQ(StreamFormat(nested.get(), 0), "<n>\r\n    <a>hi\r\n        <b>x</b>\r\n    </a>\r\n</n>\r\n");

    Held<CElement> spaced(CreateTextElement(u"s", u"  \r\n lead"));
    EXPECT_EQ(StreamFormat(spaced.get(), 0), "<s>lead</s>\r\n");
}

TEST(PelXmlWrite, StreamFormatEscapesAttributesAndText)
{
    Held<CElement> e(CreateTextElement(u"e", u"a<b & c"));
    e->SetAttribute(u"q", u"it's \"x\"");
    const std::string written = StreamFormat(e.get(), 0);
    EXPECT_EQ(written, "<e q='it&apos;s &quot;x&quot;'>a&lt;b &amp; c</e>\r\n");
    CElement* document = nullptr;
    ASSERT_EQ(ParseXmlBytes(written.data(), written.size(), &document), 0);
    WString value;
    document->GetValue(u"e", value);
    EXPECT_EQ(value, u"a<b & c");
    document->GetValue(u"e/@q", value);
    EXPECT_EQ(value, u"it's \"x\"");
    document->Release();
}

TEST(PelXmlWrite, EscapedWideFormatByteForByte)
{
    Held<CElement> a(SampleTree());
    a->SetAttribute(u"z", u"'");
    a->SetAttribute(u"m", u"1");
    WString out;
    EXPECT_EQ(a->ToXml(out, 0, false, u"UTF-8"), 0);
    EXPECT_EQ(out, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   u"<a m='1' z='&apos;'>hi\r\n    <b>x</b>\r\n</a>\r\n");
    EXPECT_EQ(a->ToXml(out, 0, false, nullptr), 0);
    EXPECT_EQ(out.rfind(u"<a ", 0), 0u) << "no declaration without an encoding";

    Held<CElement> q(CreateElement(u"local"));
    q->SetQualifiedName(u"p:local");
    out.clear();
    q->AppendXml(out, 0, true);
    EXPECT_EQ(out, u"<p:local/>\r\n");
}

TEST(PelXmlWrite, CdataFormatByteForByte)
{
    Held<CElement> a(SampleTree());
    a->SetAttribute(u"id", u"7");
    Held<CElement> empty(CreateElement(u"e"));
    a->AppendChild(empty.get());
    EXPECT_EQ(ElementToString(a.get(), 0), u"<a id=\"7\">\n  <b>x</b>\n  <e></e>\nhi</a>\n");
    EXPECT_EQ(ElementToString(nullptr, 0), u"");

    WChar* document = nullptr;
    ASSERT_EQ(DocumentToString(empty.get(), &document, u"1.0", nullptr), 0);
    EXPECT_EQ(WString(document), u"<?xml version=\"1.0\" ?>\n<e></e>\n");
    delete[] document;
    ASSERT_EQ(DocumentToString(empty.get(), &document, u"1.0", u"UTF-8"), 0);
    EXPECT_EQ(WString(document), u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<e></e>\n");
    delete[] document;

    char* ansi = nullptr;
    Held<CElement> accented(CreateTextElement(u"t", u"caf\u00E9"));
    ASSERT_EQ(ElementToAnsi(accented.get(), &ansi), 0);
    EXPECT_EQ(std::string(ansi), "<t>caf&#233;</t>\n");
    delete[] ansi;
}

TEST(PelXmlWrite, CdataFormatReadsBackUnchanged)
{
    // Text with a less-than sign goes into a CDATA section unescaped; a "]]>"
    // inside it is split across two sections.
    const WString texts[] = {u"a < b && c", u"x]]>y", u"<tag attr=\"v\">]]]]></tag>", u"plain & simple",
                             u"<\r\n>\r", u"<]]]>>"};
    for (const WString& text : texts) {
        Held<CElement> e(CreateTextElement(u"e", text.c_str()));
        const WString written = ElementToString(e.get(), 0);
        CElement* document = nullptr;
        ASSERT_EQ(ParseXmlString(written.c_str(), &document), 0) << Utf8(written);
        WString back;
        document->GetValue(u"e", back);
        EXPECT_EQ(back, text) << Utf8(written);
        document->Release();
    }
    Held<CElement> e(CreateTextElement(u"e", u"1 < 2"));
    EXPECT_EQ(ElementToString(e.get(), 0), u"<e><![CDATA[1 < 2]]></e>\n");
}

} // namespace
