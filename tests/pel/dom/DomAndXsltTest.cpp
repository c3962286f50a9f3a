// The XPath parser object and the XSLT transform, with the transform's
// refusals of files and network.

#include "pel/PelTestSupport.h"
#include "pel/dom/XMLParser.h"
#include "pel/dom/XsltTransform.h"
#include "pel/strings/StringVector.h"
#include "pel/strings/TextConversions.h"
#include "pel/strings/TextStreams.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace orvia::pel;
using orvia::pel::test::Held;

IStream* Stream(const char* text)
{
    IStream* stream = nullptr;
    EXPECT_EQ(TextToStream(text, &stream), 0);
    return stream;
}

TEST(PelXmlParserObject, QueriesByXPath)
{
    Held<CXMLParser> parser(CreateXmlParser());
    ASSERT_NE(parser.get(), nullptr);
    EXPECT_EQ(parser->GetClassName(), u"CObject");
    ASSERT_EQ(parser->LoadXML(u"<r><i a='1' b='2'>one</i><i></i><i>three</i></r>"), 0);
    WString value = u"unchanged";
    EXPECT_EQ(parser->GetValue(u"/r/i", value), 0);
    EXPECT_EQ(value, u"one");
    value = u"unchanged";
    EXPECT_EQ(parser->GetValue(u"/r/none", value), PEL_E_NOTFOUND);
    EXPECT_EQ(value, u"unchanged");
    CStringVector values;
    EXPECT_EQ(parser->GetValues(u"//i", values), 0);
    ASSERT_EQ(values.Count(), 2) << "empty texts are skipped";
    EXPECT_EQ(values.GetAt(1), u"three");
    std::map<WString, WString> attributes{{u"a", u"kept"}};
    EXPECT_EQ(parser->GetAttributes(u"/r/i[1]", attributes), 0);
    EXPECT_EQ(attributes[u"a"], u"kept") << "an existing name keeps its value";
    EXPECT_EQ(attributes[u"b"], u"2");
    EXPECT_EQ(parser->GetAttributes(u"/r/none", attributes), PEL_E_FAILED);
    EXPECT_EQ(parser->GetValue(u"/r/[", value), PEL_E_FAILED) << "a malformed expression";

    EXPECT_EQ(parser->LoadXML(u"<r><unclosed></r>"), PEL_E_FAILED);
    EXPECT_EQ(parser->Load(WString(u"<x>1</x>")), 0);
    EXPECT_EQ(parser->GetValue(u"/x", value), 0);
    EXPECT_EQ(value, u"1");
}

const char* kStylesheet = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:template match="/">Hello <xsl:value-of select="/who"/></xsl:template>
</xsl:stylesheet>)";

TEST(PelXslt, TransformsIntoTheOutputStream)
{
    Held<IStream> source(Stream("<who>world</who>"));
    Held<IStream> sheet(Stream(kStylesheet));
    Held<CMemoryStream> output(CMemoryStream::Create());
    ASSERT_EQ(TransformXml(source.get(), sheet.get(), output.get()), 0);
    EXPECT_EQ(output->BytesAsString(), "Hello world");
    uint64_t position = 1;
    output->Seek(0, STREAM_SEEK_CUR, &position);
    EXPECT_EQ(position, 0u) << "the output is positioned at its start";
}

TEST(PelXslt, FailuresGiveTheGeneralFailureAndWriteNothing)
{
    const char* badSheets[] = {
        "<not-closed>",
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><xsl:value-of select='((('/></xsl:template></xsl:stylesheet>",
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><xsl:message terminate='yes'>stop</xsl:message></xsl:template></xsl:stylesheet>",
    };
    for (const char* text : badSheets) {
        Held<IStream> source(Stream("<who>world</who>"));
        Held<IStream> sheet(Stream(text));
        Held<CMemoryStream> output(CMemoryStream::Create());
        XmlParseError error;
        EXPECT_EQ(static_cast<uint32_t>(TransformXml(source.get(), sheet.get(), output.get(), &error)),
                  0xA003F1F0u)
            << text;
        EXPECT_TRUE(output->Bytes().empty());
        EXPECT_FALSE(error.message.empty());
    }
    Held<IStream> sheet(Stream(kStylesheet));
    Held<IStream> broken(Stream("<who>"));
    Held<CMemoryStream> output(CMemoryStream::Create());
    EXPECT_EQ(TransformXml(broken.get(), sheet.get(), output.get()), PEL_E_FAIL);
}

TEST(PelXslt, MayNotWriteFilesOrReadOtherDocuments)
{
    orvia::test::TempDir dir;
    const std::string target = dir.file("made/by/xslt.txt");
    const std::string secret = dir.file("secret.xml");
    orvia::test::writeFile(secret, "<s>TOP-SECRET</s>");
    const std::string writing =
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
        "xmlns:exsl='http://exslt.org/common' extension-element-prefixes='exsl'>"
        "<xsl:template match='/'><exsl:document href='" + target + "' method='text'>x</exsl:document>"
        "</xsl:template></xsl:stylesheet>";
    const std::string reading =
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:output method='text'/><xsl:template match='/'>"
        "<xsl:value-of select=\"document('" + secret + "')\"/></xsl:template></xsl:stylesheet>";
    for (const std::string& text : {writing, reading}) {
        Held<IStream> source(Stream("<a/>"));
        Held<IStream> sheet(Stream(text.c_str()));
        Held<CMemoryStream> output(CMemoryStream::Create());
        TransformXml(source.get(), sheet.get(), output.get());
        EXPECT_EQ(output->BytesAsString().find("TOP-SECRET"), std::string::npos);
    }
    struct stat st {};
    EXPECT_NE(::stat(target.c_str(), &st), 0) << "the file was written";
    EXPECT_NE(::stat(dir.file("made").c_str(), &st), 0) << "the folder was created";
}

} // namespace
