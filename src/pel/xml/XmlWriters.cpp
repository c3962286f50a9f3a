#include "pel/xml/XmlWriters.h"

#include "pel/stream/Stream.h"
#include "pel/strings/TextConversions.h"
#include "pel/xml/Element.h"
#include "platform/codepages/CodePage.h"

#include <cstring>
#include <new>

namespace orvia::pel {

namespace {

// Text in a CDATA section, written so that it reads back unchanged: "]]>"
// inside it closes one section and opens the next, a carriage return (which a
// reader would turn into a line feed) goes between sections as a character
// reference, and control characters that XML cannot hold are dropped, as the
// escaping drops them.
WString CdataSection(const WString& text)
{
    WString out = u"<![CDATA[";
    for (size_t i = 0; i < text.size(); ++i) {
        const WChar c = text[i];
        if (c == u']' && text.compare(i, 3, u"]]>") == 0) {
            out += u"]]]]><![CDATA[>";
            i += 2;
        } else if (c == u'\r') {
            out += u"]]>&#13;<![CDATA[";
        } else if (c >= 32 || c == u'\t' || c == u'\n') {
            out.push_back(c);
        }
    }
    return out + u"]]>";
}

} // namespace

void WriteElement(CElement* element, IStream* stream, int depth, bool qualified)
{
    if (!element)
        return;
    if (element->WriteStartTag(stream, depth, qualified)) {
        element->WriteContent(stream, depth, qualified);
        element->WriteEndTag(stream, depth, qualified);
    }
}

void WriteWide(IStream* stream, const WChar* text)
{
    if (!stream || !text)
        return;
    const std::string bytes = ToLocale(text);
    int32_t written = 0;
    stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()), &written);
}

WString ElementToString(CElement* element, int depth)
{
    if (!element)
        return WString();
    const WString indent(static_cast<size_t>(depth > 0 ? depth * 2 : 0), u' ');
    WString out = indent + u"<" + element->GetTagName();
    for (const auto& [name, value] : element->Attributes())
        out += u" " + name + u"=\"" + XmlEscape(value.c_str()) + u"\"";
    out += u">";
    const bool hasChildren = element->GetChildCount() > 0;
    if (hasChildren) {
        out += u"\n";
        std::vector<CObject*> children;
        element->GetChildren(children);
        for (CObject* child : children) {
            if (auto* childElement = dynamic_cast<CElement*>(child))
                out += ElementToString(childElement, depth + 1);
            child->Release();
        }
    }
    const WString text = element->Text();
    if (text.find(u'<') != WString::npos)
        out += CdataSection(text);
    else
        out += XmlEscape(text.c_str());
    if (hasChildren && depth >= 1)
        out += indent;
    out += u"</" + WString(element->GetTagName()) + u">\n";
    return out;
}

HRESULT DocumentToString(CElement* element, WChar** out, const WChar* version, const WChar* encoding)
{
    if (!out)
        return PEL_E_INVALIDARG;
    *out = nullptr;
    WString text;
    if (version || encoding) {
        text = u"<?xml ";
        if (version)
            text += u"version=\"" + WString(version) + u"\" ";
        if (encoding)
            text += u"encoding=\"" + WString(encoding) + u"\" ";
        text += u"?>\n";
    }
    text += ElementToString(element, 0);
    auto* array = new (std::nothrow) WChar[text.size() + 1];
    if (!array)
        return PEL_E_OUTOFMEMORY;
    std::memcpy(array, text.c_str(), (text.size() + 1) * sizeof(WChar));
    *out = array;
    return PEL_OK;
}

HRESULT ElementToAnsi(CElement* element, char** out)
{
    if (!out)
        return PEL_E_INVALIDARG;
    *out = nullptr;
    const WString text = ElementToString(element, 0);
    const std::string ansi = Utf16ToCp1252(QStringView(text.data(), static_cast<qsizetype>(text.size())));
    auto* array = new (std::nothrow) char[ansi.size() + 1];
    if (!array)
        return PEL_E_OUTOFMEMORY;
    std::memcpy(array, ansi.c_str(), ansi.size() + 1);
    *out = array;
    return PEL_OK;
}

} // namespace orvia::pel
