// The stream and escaped wide formats of CElement.

#include "pel/stream/MemoryStream.h"
#include "pel/strings/TextConversions.h"
#include "pel/xml/Element.h"
#include "pel/xml/XmlWriters.h"

namespace orvia::pel {

namespace {

WString Indent(int depth, int width)
{
    return WString(static_cast<size_t>(depth > 0 ? depth * width : 0), u' ');
}

// The text without its leading white space.
WString WithoutLeadingSpace(const WString& text)
{
    size_t begin = 0;
    while (begin < text.size() && (text[begin] == u' ' || text[begin] == u'\t' || text[begin] == u'\r' ||
                                   text[begin] == u'\n'))
        ++begin;
    return text.substr(begin);
}

void ReleaseAll(const std::vector<CElement*>& elements)
{
    for (CElement* element : elements)
        element->Release();
}

} // namespace

bool CElement::WriteStartTag(IStream* stream, int depth, bool qualified)
{
    WString line = Indent(depth, 4) + u"<" + WrittenName(qualified);
    for (const auto& [name, value] : Attributes())
        line += u" " + name + u"='" + XmlEscape(value.c_str()) + u"'";
    const bool empty = GetChildCount() == 0 && Text().empty();
    line += empty ? u"/>\r\n" : u">";
    WriteWide(stream, line.c_str());
    return !empty;
}

void CElement::WriteContent(IStream* stream, int depth, bool qualified)
{
    const WString text = XmlEscape(WithoutLeadingSpace(Text()).c_str());
    WriteWide(stream, text.c_str());
    const std::vector<CElement*> children = ChildElementsUntilOther();
    if (!children.empty())
        WriteWide(stream, u"\r\n");
    for (CElement* child : children)
        WriteElement(child, stream, depth + 1, qualified);
    if (!children.empty() && depth >= 1)
        WriteWide(stream, Indent(depth, 4).c_str());
    ReleaseAll(children);
}

void CElement::WriteEndTag(IStream* stream, int, bool qualified)
{
    const WString line = u"</" + WrittenName(qualified) + u">\r\n";
    WriteWide(stream, line.c_str());
}

HRESULT CElement::WriteToString(std::string& out, int depth, bool qualified)
{
    CMemoryStream* stream = CMemoryStream::Create();
    if (!stream)
        return PEL_E_OUTOFMEMORY;
    WriteElement(this, stream, depth, qualified);
    out = stream->BytesAsString();
    stream->Release();
    return PEL_OK;
}

void CElement::AppendXml(WString& out, int depth, bool qualified)
{
    WString line = Indent(depth, 4) + u"<" + WrittenName(qualified);
    for (const auto& [name, value] : Attributes())
        line += u" " + name + u"='" + XmlEscape(value.c_str()) + u"'";
    const WString text = Text();
    if (GetChildCount() == 0 && text.empty()) {
        out += line + u"/>\r\n";
        return;
    }
    line += u">";
    line += XmlEscape(WithoutLeadingSpace(text).c_str());
    const std::vector<CElement*> children = ChildElementsUntilOther();
    if (!children.empty())
        line += u"\r\n";
    for (CElement* child : children)
        child->AppendXml(line, depth + 1, qualified);
    if (!children.empty() && depth >= 1)
        line += Indent(depth, 4);
    line += u"</" + WrittenName(qualified) + u">\r\n";
    ReleaseAll(children);
    out += line;
}

HRESULT CElement::ToXml(WString& out, int depth, bool qualified, const WChar* encoding)
{
    out.clear();
    if (encoding && *encoding)
        out = u"<?xml version=\"1.0\" encoding=\"" + WString(encoding) + u"\"?>\r\n";
    AppendXml(out, depth, qualified);
    return PEL_OK;
}

} // namespace orvia::pel
