#include "pel/dom/XmlDomParser.h"

#include "pel/object/WriteLine.h"
#include "pel/strings/StringVector.h"
#include "pel/strings/TextConversions.h"
#include "pel/xml/LibXmlSafety.h"

#include <libxml/parser.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <new>

namespace orvia::pel {

namespace {

WString Wide(const xmlChar* text)
{
    WString out;
    FromUtf8(out, reinterpret_cast<const char*>(text));
    return out;
}

WString NodeText(xmlNodePtr node)
{
    xmlChar* content = xmlNodeGetContent(node);
    WString text = content ? Wide(content) : WString();
    xmlFree(content);
    return text;
}

WString NodeName(xmlNodePtr node)
{
    WString name = Wide(node->name);
    if (node->ns && node->ns->prefix)
        name = Wide(node->ns->prefix) + u":" + name;
    return name;
}

} // namespace

CXMLParser* CreateXmlParser()
{
    return new (std::nothrow) CXmlDomParser();
}

CXmlDomParser::CXmlDomParser() = default;

CXmlDomParser::~CXmlDomParser()
{
    FreeDocument();
    CObject::Close();
}

void CXmlDomParser::FreeDocument()
{
    if (m_document) {
        xmlFreeDoc(m_document);
        m_document = nullptr;
    }
}

HRESULT CXmlDomParser::Load(const WString& text)
{
    return LoadXML(text.c_str());
}

HRESULT CXmlDomParser::LoadXML(const WChar* text)
{
    FreeDocument();
    if (!text)
        return PEL_E_FAILED;
    if (*text == 0xFEFF)
        ++text;
    std::string utf8;
    ToUtf8(utf8, text);
    if (utf8.size() > static_cast<size_t>(INT_MAX))
        return PEL_E_FAILED;
    const LibXmlSafety safety;
    m_document = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                               LibXmlSafety::ParseOptions() | XML_PARSE_IGNORE_ENC | XML_PARSE_NOERROR |
                                   XML_PARSE_NOWARNING);
    if (!m_document) {
        const xmlError* error = xmlGetLastError();
        Trace("XML Parser Error: %s\r\n", error && error->message ? error->message : "");
        return PEL_E_FAILED;
    }
    return PEL_OK;
}

xmlXPathObjectPtr CXmlDomParser::Evaluate(const WChar* expression, HRESULT& failure)
{
    failure = PEL_E_FAILED;
    if (!m_document || !expression) {
        Trace("XML Parser Error: %s", "no document");
        return nullptr;
    }
    std::string utf8;
    ToUtf8(utf8, expression);
    const LibXmlSafety safety;
    xmlXPathContextPtr context = xmlXPathNewContext(m_document);
    if (!context)
        return nullptr;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(utf8.c_str()), context);
    xmlXPathFreeContext(context);
    if (!result || result->type != XPATH_NODESET) {
        Trace("XML Parser Error: %s", "the expression selects no nodes");
        xmlXPathFreeObject(result);
        return nullptr;
    }
    failure = PEL_OK;
    return result;
}

HRESULT CXmlDomParser::GetValue(const WChar* expression, WString& value)
{
    HRESULT failure = PEL_OK;
    xmlXPathObjectPtr result = Evaluate(expression, failure);
    if (!result)
        return failure;
    HRESULT hr = PEL_E_NOTFOUND;
    if (result->nodesetval && result->nodesetval->nodeNr > 0) {
        value = NodeText(result->nodesetval->nodeTab[0]);
        hr = PEL_OK;
    }
    xmlXPathFreeObject(result);
    return hr;
}

HRESULT CXmlDomParser::GetValues(const WChar* expression, CStringVector& values)
{
    HRESULT failure = PEL_OK;
    xmlXPathObjectPtr result = Evaluate(expression, failure);
    if (!result)
        return failure;
    const int count = result->nodesetval ? result->nodesetval->nodeNr : 0;
    for (int i = 0; i < count; ++i) {
        const WString text = NodeText(result->nodesetval->nodeTab[i]);
        if (!text.empty())
            values.Add(text.c_str());
    }
    xmlXPathFreeObject(result);
    return PEL_OK;
}

HRESULT CXmlDomParser::GetAttributes(const WChar* expression, std::map<WString, WString>& attributes)
{
    HRESULT failure = PEL_OK;
    xmlXPathObjectPtr result = Evaluate(expression, failure);
    if (!result)
        return failure;
    if (!result->nodesetval || result->nodesetval->nodeNr == 0) {
        Trace("XML Parser Error: %s", "no node selected");
        xmlXPathFreeObject(result);
        return PEL_E_FAILED;
    }
    xmlNodePtr node = result->nodesetval->nodeTab[0];
    if (node->type == XML_ELEMENT_NODE) {
        for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) {
            const WString name = ns->prefix ? u"xmlns:" + Wide(ns->prefix) : WString(u"xmlns");
            attributes.emplace(name, Wide(ns->href));
        }
        for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
            attributes.emplace(NodeName(reinterpret_cast<xmlNodePtr>(attribute)),
                               NodeText(reinterpret_cast<xmlNodePtr>(attribute)));
    }
    xmlXPathFreeObject(result);
    return PEL_OK;
}

} // namespace orvia::pel
