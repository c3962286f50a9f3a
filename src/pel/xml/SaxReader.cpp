#include "pel/xml/SaxReader.h"

#include "pel/xml/ErrorHandler.h"
#include "pel/xml/LibXmlSafety.h"
#include "pel/xml/SaxContentHandler.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>

namespace orvia::pel {

namespace {

// What the callbacks reach through the parser context's private pointer.
struct SaxSession {
    SAXContentHandlerImpl* content;
    CErrorHandler* errors;
    HRESULT failure = PEL_OK;
    int firstErrorCode = 0; // libxml2's number of the first error
};

SaxSession* Session(void* context)
{
    return static_cast<SaxSession*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// libxml2 hands over valid UTF-8.
WString WideOf(const xmlChar* text, size_t length)
{
    WString out;
    out.reserve(length);
    size_t i = 0;
    while (i < length) {
        const unsigned char b0 = text[i];
        char32_t cp = b0;
        size_t n = 1;
        if (b0 >= 0xF0) {
            if (i + 3 >= length)
                break;
            n = 4;
            cp = ((b0 & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
                 (text[i + 3] & 0x3Fu);
        } else if (b0 >= 0xE0) {
            if (i + 2 >= length)
                break;
            n = 3;
            cp = ((b0 & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
        } else if (b0 >= 0xC0) {
            if (i + 1 >= length)
                break;
            n = 2;
            cp = ((b0 & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<WChar>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<WChar>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<WChar>(cp));
        }
        i += n;
    }
    return out;
}

WString WideOf(const xmlChar* text)
{
    return text ? WideOf(text, xmlStrlen(text)) : WString();
}

WString QualifiedName(const xmlChar* prefix, const xmlChar* localName)
{
    if (!prefix)
        return WideOf(localName);
    return WideOf(prefix) + u":" + WideOf(localName);
}

void Fail(void* context, HRESULT hr)
{
    SaxSession* session = Session(context);
    if (Succeeded(session->failure))
        session->failure = hr;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void OnStartDocument(void* context)
{
    xmlSAX2StartDocument(context);
    const HRESULT hr = Session(context)->content->startDocument();
    if (Failed(hr))
        Fail(context, hr);
}

void OnEndDocument(void* context)
{
    const HRESULT hr = Session(context)->content->endDocument();
    if (Failed(hr))
        Fail(context, hr);
}

void OnStartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                    int namespaceCount, const xmlChar** namespaces, int attributeCount, int,
                    const xmlChar** attributes)
{
    SaxAttributes list;
    list.reserve(static_cast<size_t>(namespaceCount + attributeCount));
    for (int i = 0; i < namespaceCount; ++i) {
        const xmlChar* declared = namespaces[2 * i];
        list.emplace_back(declared ? u"xmlns:" + WideOf(declared) : WString(u"xmlns"), WideOf(namespaces[2 * i + 1]));
    }
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** a = attributes + 5 * i;
        list.emplace_back(QualifiedName(a[1], a[0]), WideOf(a[3], static_cast<size_t>(a[4] - a[3])));
    }
    const HRESULT hr =
        Session(context)->content->startElement(WideOf(uri), WideOf(localName), QualifiedName(prefix, localName), list);
    if (Failed(hr))
        Fail(context, hr);
}

void OnEndElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    const HRESULT hr =
        Session(context)->content->endElement(WideOf(uri), WideOf(localName), QualifiedName(prefix, localName));
    if (Failed(hr))
        Fail(context, hr);
}

void OnCharacters(void* context, const xmlChar* text, int length)
{
    const HRESULT hr = Session(context)->content->characters(WideOf(text, static_cast<size_t>(length)));
    if (Failed(hr))
        Fail(context, hr);
}

void OnError(void* context, xmlError* error)
{
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    if (!error || !parser || !parser->_private)
        return;
    SaxSession* session = Session(context);
    if (error->level != XML_ERR_WARNING && session->firstErrorCode == 0)
        session->firstErrorCode = error->code;
    CErrorHandler* errors = session->errors;
    if (error->level == XML_ERR_WARNING)
        errors->ignorableWarning(error->message, error->line, error->int2);
    else if (error->level == XML_ERR_FATAL)
        errors->fatalError(error->message, error->line, error->int2);
    else
        errors->error(error->message, error->line, error->int2);
}

void Install(xmlSAXHandler& sax)
{
    sax.startDocument = OnStartDocument;
    sax.endDocument = OnEndDocument;
    sax.startElement = nullptr;
    sax.endElement = nullptr;
    sax.startElementNs = OnStartElement;
    sax.endElementNs = OnEndElement;
    sax.characters = OnCharacters;
    sax.cdataBlock = OnCharacters;
    sax.ignorableWhitespace = OnCharacters;
    sax.reference = nullptr;
    sax.comment = nullptr;
    sax.processingInstruction = nullptr;
    sax.externalSubset = nullptr;
    sax.warning = nullptr;
    sax.error = nullptr;
    sax.fatalError = nullptr;
    sax.serror = OnError;
    sax.initialized = XML_SAX2_MAGIC;
}

} // namespace

CSaxReader::CSaxReader(SAXContentHandlerImpl* content, CErrorHandler* errors) : m_content(content), m_errors(errors)
{
}

HRESULT CSaxReader::Parse(const char* bytes, size_t size, const char* baseUrl, bool forceUtf8)
{
    if (!m_content || !m_errors || (!bytes && size > 0))
        return PEL_E_INVALIDARG;
    if (size > static_cast<size_t>(INT_MAX))
        return PEL_E_BADSIZE;
    const LibXmlSafety safety;
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(bytes ? bytes : "", static_cast<int>(size));
    if (!context)
        return PEL_E_FAILED;
    SaxSession session{m_content, m_errors};
    Install(*context->sax);
    context->_private = &session;
    context->userData = context;
    int options = LibXmlSafety::ParseOptions();
    if (forceUtf8)
        options |= XML_PARSE_IGNORE_ENC;
    xmlCtxtUseOptions(context, options);
    if (baseUrl && !context->input->filename)
        context->input->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(baseUrl)));
    if (forceUtf8)
        xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
    xmlParseDocument(context);
    const bool wellFormed = context->wellFormed != 0;
    if (context->myDoc) {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
    }
    context->_private = nullptr;
    xmlFreeParserCtxt(context);
    if (Failed(session.failure))
        return session.failure;
    if (!wellFormed) {
        if (!m_errors->HasError())
            m_errors->fatalError("The XML is not well formed.", 0, 0);
        // An end tag that does not match and a second root element are the
        // tree builder's own refusals.
        if (session.firstErrorCode == XML_ERR_TAG_NAME_MISMATCH || session.firstErrorCode == XML_ERR_DOCUMENT_END)
            return PEL_E_FAIL;
        return PEL_E_FAILED;
    }
    return PEL_OK;
}

} // namespace orvia::pel
