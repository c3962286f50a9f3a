// Reading XML into element trees: the SAX rules, path queries, refusals of
// bad input and of anything outside the document.

#include "pel/PelTestSupport.h"
#include "pel/object/LiveCounters.h"
#include "pel/strings/TextConversions.h"
#include "pel/xml/Element.h"
#include "pel/xml/ElementBuilders.h"
#include "pel/xml/XmlParse.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::pel;
using orvia::pel::test::Held;
using orvia::pel::test::Utf8;

CElement* Parse(const WChar* text, HRESULT* result = nullptr)
{
    CElement* document = nullptr;
    const HRESULT hr = ParseXmlString(text, &document);
    if (result)
        *result = hr;
    return document;
}

// A DTD file that declares the entity leak.
std::string dtd0(const orvia::test::TempDir& dir)
{
    const std::string path = dir.file("p.dtd");
    orvia::test::writeFile(path, "<!ENTITY leak 'TOP-SECRET'>");
    return path;
}

WString Wide(const std::string& text)
{
    WString out;
    FromUtf8(out, text.c_str());
    return out;
}

TEST(PelXmlRead, EmptyInputsGive232AndNoDocument)
{
    for (const WChar* text : {static_cast<const WChar*>(nullptr), u"", u"-1"}) {
        CElement* document = reinterpret_cast<CElement*>(0x1);
        EXPECT_EQ(ParseXmlString(text, &document), 232);
        EXPECT_EQ(document, nullptr);
    }
}

TEST(PelXmlRead, DocumentElementHoldsTheRoot)
{
    HRESULT hr = -1;
    Held<CElement> document(Parse(u"<a><b id='1'>one</b><b>two</b><c/></a>", &hr));
    ASSERT_EQ(hr, 0);
    ASSERT_NE(document.get(), nullptr);
    EXPECT_EQ(WString(document->GetTagName()), u"");
    EXPECT_EQ(document->GetChildCount(), 1);
    Held<CElement> root(document->GetChildElement(0));
    EXPECT_EQ(WString(root->GetTagName()), u"a");
    EXPECT_EQ(root->GetRefCount(), 2);

    Held<CElement> firstB(document->Select(u"a/b"));
    ASSERT_NE(firstB.get(), nullptr);
    EXPECT_EQ(WString(firstB->GetText()), u"one");
    std::vector<CElement*> found;
    EXPECT_EQ(root->SelectElements(u"b", found, 10), 2);
    EXPECT_EQ(root->SelectElements(u"b", found, 1), 1);
    for (CElement* element : found)
        element->Release();
    CObjectList list;
    EXPECT_EQ(root->SelectElements(u"c", list, 10), 1);
}

TEST(PelXmlRead, TextIsTheLastRunDirectlyInside)
{
    Held<CElement> document(Parse(u"<r><t>a&lt;b<![CDATA[<c>]]>&amp;d</t><m>before<x/>after</m></r>"));
    ASSERT_NE(document.get(), nullptr);
    WString text;
    EXPECT_EQ(document->GetValue(u"r/t", text), 0);
    EXPECT_EQ(text, u"a<b<c>&d") << "several character runs in a row are joined";
    EXPECT_EQ(document->GetValue(u"r/m", text), 0);
    EXPECT_EQ(text, u"after") << "text after a child replaces text before it";
}

TEST(PelXmlRead, AttributesComeBackInNameOrder)
{
    Held<CElement> document(Parse(u"<e zeta='z' alpha='a' mid='m' xmlns:x='urn:x' x:attr='p'/>"));
    ASSERT_NE(document.get(), nullptr);
    Held<CElement> e(document->GetChildElement(0));
    WString name, value;
    std::vector<std::string> names;
    for (int i = 0; Succeeded(e->GetAttributeAt(i, name, value)); ++i)
        names.push_back(Utf8(name));
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "mid", "x:attr", "xmlns:x", "zeta"}));
    EXPECT_EQ(e->GetAttributeAt(5, name, value), PEL_E_NOTFOUND);
    EXPECT_EQ(e->GetAttribute(u"none", value), PEL_E_NOTFOUND);
    WString prefix;
    EXPECT_EQ(e->FindNamespacePrefix(u"urn:x", prefix), 0);
    EXPECT_EQ(prefix, u"x");
    EXPECT_EQ(e->FindNamespacePrefix(u"urn:other", prefix), PEL_E_NOTFOUND);
}

TEST(PelXmlRead, QualifiedNamesKeepTheirPrefixes)
{
    Held<CElement> document(Parse(u"<p:root xmlns:p='urn:p'><p:kid/></p:root>"));
    ASSERT_NE(document.get(), nullptr);
    Held<CElement> root(document->GetChildElement(0));
    EXPECT_EQ(WString(root->GetTagName()), u"root");
    EXPECT_EQ(WString(root->GetQualifiedName()), u"p:root");
}

TEST(PelXmlRead, PathsWithAttributeFiltersAndAttributeSteps)
{
    Held<CElement> document(Parse(u"<a id='top'><b id='x'>first</b><b id=\"Y\">second</b></a>"));
    ASSERT_NE(document.get(), nullptr);
    const struct {
        const WChar* path;
        const WChar* text; // null: no match
    } cases[] = {
        {u"a/b[@id='X']", u"first"},
        {u"a/b[ @id = \"y\" ]", u"second"},
        {u"a/b[@id=Y]", u"second"},
        {u"a/b[@id='Z']", nullptr},
        {u"a/b[@id='X\"]", nullptr},
        {u"a/b[id='X']", nullptr},
        {u"a/b[@id'X']", nullptr},
        {u"a/b[@id='X'", nullptr},
        {u"a/@id", u"top"},
        {u"a/@none", nullptr},
        {u"a/b/../b", u"first"},
        {u"a/./b/", u"first"},
        {u"/a/b", u"first"},
    };
    for (const auto& c : cases) {
        Held<CElement> found(document->Select(c.path));
        if (!c.text) {
            EXPECT_EQ(found.get(), nullptr) << Utf8(c.path);
            continue;
        }
        ASSERT_NE(found.get(), nullptr) << Utf8(c.path);
        EXPECT_EQ(WString(found->GetText()), c.text) << Utf8(c.path);
    }
    Held<CElement> attribute(document->Select(u"a/@id"));
    EXPECT_EQ(WString(attribute->GetTagName()), u"id");
    Held<CElement> b(document->Select(u"a/b"));
    Held<CElement> root(b->Select(u"/"));
    EXPECT_EQ(root.get(), document.get());
}

TEST(PelXmlRead, MalformedInputFailsWithoutADocumentOrDanglingObjects)
{
    const long elementsBefore = GetLiveCounters().elements.load();
    const long parsersBefore = GetParserCount();
    const struct {
        const WChar* text;
        HRESULT result;
    } cases[] = {
        {u"<a><b></a>", PEL_E_FAIL},
        {u"<a>", PEL_E_FAILED},
        {u"not xml", PEL_E_FAILED},
        {u"<a></a><b/>", PEL_E_FAIL},
        {u"<a x='1' x='2'/>", PEL_E_FAILED},
        {u"<a>&undefined;</a>", PEL_E_FAILED},
        {u"<\u00FF\uFFFF/>", PEL_E_FAILED},
    };
    for (const auto& c : cases) {
        CElement* document = reinterpret_cast<CElement*>(0x1);
        XmlParseError error;
        EXPECT_EQ(ParseXmlString(c.text, &document, &error), c.result) << Utf8(c.text);
        EXPECT_EQ(document, nullptr);
        EXPECT_FALSE(error.message.empty()) << Utf8(c.text);
    }
    EXPECT_EQ(GetLiveCounters().elements.load(), elementsBefore);
    EXPECT_EQ(GetParserCount(), parsersBefore);
}

// An element class whose validation refuses the tree.
class RefusingElement : public CElement {
public:
    RefusingElement() : CElement(u"refusing") {}
    HRESULT Validate() override { return PEL_E_FAIL; }

protected:
    ~RefusingElement() override = default;
};

TEST(PelXmlRead, ValidateStopsAtTheFirstFailure)
{
    Held<CElement> parent(CreateElement(u"p"));
    EXPECT_EQ(parent->Validate(), 0);
    auto* refusing = new RefusingElement();
    parent->AppendChild(refusing);
    refusing->Release();
    EXPECT_EQ(parent->Validate(), PEL_E_FAIL);
}

TEST(PelXmlRead, NothingOutsideTheDocumentIsLoaded)
{
    orvia::test::TempDir dir;
    const std::string secret = dir.file("secret.txt");
    orvia::test::writeFile(secret, "TOP-SECRET");
    const std::string xxe = "<!DOCTYPE a [<!ENTITY s SYSTEM \"file://" + secret + "\">]><a>&s;</a>";
    CElement* document = nullptr;
    const HRESULT hr = ParseXmlString(Wide(xxe).c_str(), &document);
    if (document) {
        WString text;
        document->GetValue(u"a", text);
        EXPECT_EQ(Utf8(text).find("TOP-SECRET"), std::string::npos);
        document->Release();
    } else {
        EXPECT_TRUE(Failed(hr));
    }

    // Nor an external parameter entity or an external DTD: the entity they
    // would declare stays unknown.
    const std::string dtd = dtd0(dir);
    const std::string viaParameter =
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"file://" + dtd + "\"> %p;]><a>&leak;</a>";
    const std::string viaDtd = "<!DOCTYPE a SYSTEM \"" + dtd + "\"><a>&leak;</a>";
    for (const std::string& text : {viaParameter, viaDtd}) {
        CElement* loaded = nullptr;
        ParseXmlString(Wide(text).c_str(), &loaded);
        if (loaded) {
            WString value;
            loaded->GetValue(u"a", value);
            EXPECT_EQ(Utf8(value).find("TOP-SECRET"), std::string::npos) << text;
            loaded->Release();
        }
    }
    WString value;

    // Internal entities expand, within libxml2's limits.
    Held<CElement> internal(Parse(u"<!DOCTYPE a [<!ENTITY n 'name'>]><a>&n;-&n;</a>"));
    ASSERT_NE(internal.get(), nullptr);
    internal->GetValue(u"a", value);
    EXPECT_EQ(value, u"name-name");

    std::string bomb = "<!DOCTYPE l [<!ENTITY l0 'xxxxxxxxxxxxxxxx'>";
    for (int i = 1; i < 12; ++i)
        bomb += "<!ENTITY l" + std::to_string(i) + " '" + std::string() +
                [&] {
                    std::string refs;
                    for (int k = 0; k < 10; ++k)
                        refs += "&l" + std::to_string(i - 1) + ";";
                    return refs;
                }() +
                "'>";
    bomb += "]><l>&l11;</l>";
    CElement* exploded = nullptr;
    EXPECT_TRUE(Failed(ParseXmlString(Wide(bomb).c_str(), &exploded)));
    EXPECT_EQ(exploded, nullptr);

    // Network addresses are refused before anything is read.
    XmlParseError error;
    EXPECT_EQ(ParseXmlFile(u"http://127.0.0.1:9/doc.xml", &document, &error), PEL_E_ACCESSDENIED);
    EXPECT_FALSE(error.message.empty());
}

TEST(PelXmlRead, FilesByPathAndFileUrl)
{
    orvia::test::TempDir dir;
    const std::string path = dir.file("doc file.xml");
    orvia::test::writeFile(path, "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a>caf\xC3\xA9</a>");
    for (const std::string& name : {path, "file://" + dir.path() + "/doc%20file.xml"}) {
        CElement* document = nullptr;
        ASSERT_EQ(ParseXmlFile(Wide(name).c_str(), &document), 0) << name;
        WString text;
        document->GetValue(u"a", text);
        EXPECT_EQ(text, u"caf\u00E9");
        document->Release();
    }
    CElement* document = nullptr;
    EXPECT_EQ(ParseXmlFile(Wide(dir.file("none.xml")).c_str(), &document), PEL_E_FILENOTFOUND);
    EXPECT_EQ(ParseXmlFile(Wide(path).c_str(), nullptr), 0) << "built and thrown away";
}

TEST(PelXmlRead, TextIgnoresItsDeclaredEncoding)
{
    Held<CElement> document(Parse(u"<?xml version='1.0' encoding='ISO-8859-1'?><a>\u00E9\u20AC</a>"));
    ASSERT_NE(document.get(), nullptr);
    WString text;
    document->GetValue(u"a", text);
    EXPECT_EQ(text, u"\u00E9\u20AC");
}

TEST(PelXmlTree, BuildersCloneAndFind)
{
    Held<CElement> root(CreateElement(u"root"));
    EXPECT_EQ(AddTextElement(root.get(), u"t", u"text"), 0);
    EXPECT_EQ(AddNumberElement(root.get(), u"n", -7), 0);
    EXPECT_EQ(AddRealElement(root.get(), u"r", 1.5), 0);
    EXPECT_EQ(AddQualifiedTextElement(root.get(), u"q", u"p:q", u"x"), 0);
    EXPECT_EQ(AddTextElement(nullptr, u"t", u"text"), PEL_E_INVALIDARG);
    EXPECT_EQ(SetElementAttribute(root.get(), u"k", u"v"), 0);
    WString value;
    root->GetValue(u"n", value);
    EXPECT_EQ(value, u"-7");
    root->GetValue(u"r", value);
    EXPECT_EQ(value, u"1.500000");
    EXPECT_EQ(root->HasAttributeValue(u"k", u"V"), 1);
    EXPECT_EQ(root->HasAttributeValue(nullptr, u"V"), 0);

    Held<CElement> clone(root->Clone(1));
    EXPECT_EQ(clone->GetChildCount(), 4);
    EXPECT_EQ(root->GetChildCount(), 4) << "the original keeps its children";
    Held<CElement> shallow(root->Clone(0));
    EXPECT_EQ(shallow->GetChildCount(), 0);
    EXPECT_EQ(shallow->GetAttributeCount(), 1);

    Held<CElement> nested(CreateElement(u"x"));
    Held<CElement> inner(CreateElement(u"x"));
    nested->AppendChild(inner.get());
    AddTextElement(inner.get(), u"x", u"deep");
    AddTextElement(inner.get(), u"y", u"other");
    std::vector<CElement*> found;
    EXPECT_EQ(nested->FindElements(found, u"x", true), 2);
    EXPECT_EQ(nested->FindElements(found, nullptr, true), 3 + 0) << "x, x/x and x/y";
    for (CElement* element : found)
        element->Release();

    EXPECT_EQ(inner->AppendChild(nested.get()), PEL_E_FAIL) << "a cycle";
    EXPECT_EQ(nested->GetChildCount(), 1);
    const WChar* names[] = {u"a", u"b", nullptr};
    EXPECT_EQ(IndexOfString(u"b", names), 1);
    EXPECT_EQ(IndexOfString(u"c", names), -1);
}

} // namespace
