// Fuzz target: the pel XML reader (ParseXmlBytes and ParseXmlString over
// libxml2's SAX interface), the element tree's path queries and the CDATA
// writer's round trip.
//
// Input: one steering byte, then the document. Steering bit 0: read the rest
// as UTF-16 text (ParseXmlString) instead of bytes (ParseXmlBytes).
//
// Checked besides crashes: a failed parse returns no document; a successful
// one returns a document element with an empty tag name and exactly one child;
// no element outlives the document; the CDATA format of the root reads back,
// and a root without children reads back with the same text.

#include "FuzzSupport.h"

#include "pel/object/LiveCounters.h"
#include "pel/strings/TextConversions.h"
#include "pel/xml/Element.h"
#include "pel/xml/XmlParse.h"
#include "pel/xml/XmlWriters.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using orvia::fuzz::Fail;
using namespace orvia::pel;

namespace {

CElement* ParseInput(bool wide, std::span<const uint8_t> bytes, HRESULT& hr)
{
    CElement* document = reinterpret_cast<CElement*>(0x1);
    XmlParseError error;
    if (wide) {
        WString text;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<WChar>(bytes[i] | (bytes[i + 1] << 8)));
        hr = ParseXmlString(text.c_str(), &document, &error);
    } else {
        hr = ParseXmlBytes(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &document, &error);
    }
    if (hr != 0 && document)
        Fail("a parse that answered %#x returned a document", static_cast<unsigned>(hr));
    if (hr != 0)
        orvia::fuzz::Note("refused (%#x) at %d:%d: %s", static_cast<unsigned>(hr), error.line, error.column,
                          error.message.c_str());
    return document;
}

void Query(CElement* document)
{
    static const WChar* const paths[] = {u"/", u"*", u"a/b", u"a/@id", u"../..", u"./x[@y='z']", u"@xmlns"};
    for (const WChar* path : paths)
        SafeRelease(document->Select(path));
    std::vector<CElement*> all;
    document->FindElements(all, nullptr, true);
    for (CElement* element : all)
        element->Release();
}

// libxml2 recovers from a name with two colons ("a:b:c", not a qualified
// name) by dropping part of it, so such a tree cannot promise to read back.
bool HasMalformedQualifiedNames(CElement* root)
{
    std::vector<CElement*> all;
    root->FindElements(all, nullptr, true);
    all.push_back(root);
    root->AddRef();
    bool malformed = false;
    for (CElement* element : all) {
        const std::u16string_view name(element->GetQualifiedName());
        malformed = malformed || std::count(name.begin(), name.end(), u':') > 1;
        element->Release();
    }
    return malformed;
}

void RoundTrip(CElement* root)
{
    if (HasMalformedQualifiedNames(root))
        return;
    const WString written = ElementToString(root, 0);
    CElement* again = nullptr;
    XmlParseError error;
    const HRESULT hr = ParseXmlString(written.c_str(), &again, &error);
    if (hr != 0) {
        std::string text;
        ToUtf8(text, written.c_str());
        Fail("the CDATA format of a read tree does not read back (%s): %s", error.message.c_str(), text.c_str());
    }
    if (root->GetChildCount() == 0) {
        CElement* back = again->GetChildElement(0);
        if (!back || back->Text() != root->Text())
            Fail("the text of a childless root changed in the CDATA format's round trip");
        SafeRelease(back);
    }
    again->Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader({data, size});
    const bool wide = (reader.Byte() & 1) != 0;
    const long elementsBefore = GetLiveCounters().elements.load();
    HRESULT hr = 0;
    CElement* document = ParseInput(wide, reader.Take(size), hr);
    if (document) {
        if (document->GetTagName()[0] != 0 || document->GetChildCount() != 1)
            Fail("a document element must have an empty name and one child");
        Query(document);
        CElement* root = document->GetChildElement(0);
        if (!root)
            Fail("the document's child is no element");
        RoundTrip(root);
        root->Release();
        document->Release();
    }
    if (GetLiveCounters().elements.load() != elementsBefore)
        Fail("%ld elements outlived their document", GetLiveCounters().elements.load() - elementsBefore);
    return 0;
}
