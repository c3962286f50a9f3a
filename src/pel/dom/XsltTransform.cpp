#include "pel/dom/XsltTransform.h"

#include "pel/stream/Stream.h"
#include "pel/xml/LibXmlSafety.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace orvia::pel {

namespace {

void DiscardXsltMessage(void*, const char*, ...)
{
}

// Keeps the first message of a transform.
void KeepFirstMessage(void* context, const char* format, ...)
{
    auto* error = static_cast<XmlParseError*>(context);
    if (!error || !error->message.empty())
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    error->message = buffer;
    while (!error->message.empty() && error->message.back() == '\n')
        error->message.pop_back();
}

void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xsltInit();
        xsltSetGenericErrorFunc(nullptr, DiscardXsltMessage);
    });
}

bool ReadRest(IStream* stream, std::string& bytes)
{
    if (!stream)
        return false;
    char buffer[65536];
    for (;;) {
        int32_t read = 0;
        const HRESULT hr = stream->Read(buffer, sizeof buffer, &read);
        if (Failed(hr))
            return false;
        if (read <= 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(read));
        if (bytes.size() > static_cast<size_t>(INT_MAX))
            return false;
    }
}

xmlDocPtr ParseDocument(IStream* stream)
{
    std::string bytes;
    if (!ReadRest(stream, bytes))
        return nullptr;
    return xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                         LibXmlSafety::ParseOptions() | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

xsltSecurityPrefsPtr ForbiddingPrefs()
{
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    if (!prefs)
        return nullptr;
    for (const xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE,
                                            XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
                                            XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
    return prefs;
}

void SetError(XmlParseError* error, const char* message)
{
    if (error && error->message.empty())
        error->message = message;
}

} // namespace

HRESULT TransformXml(IStream* source, IStream* stylesheet, IStream* output, XmlParseError* error)
{
    InitialiseOnce();
    const LibXmlSafety safety;
    xmlDocPtr sourceDocument = ParseDocument(source);
    xmlDocPtr styleDocument = sourceDocument ? ParseDocument(stylesheet) : nullptr;
    if (!sourceDocument || !styleDocument || !output) {
        SetError(error, !sourceDocument ? "The source document cannot be loaded."
                                        : "The stylesheet cannot be loaded.");
        xmlFreeDoc(sourceDocument);
        xmlFreeDoc(styleDocument);
        return PEL_E_FAIL;
    }
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(styleDocument);
    if (!sheet || sheet->errors > 0) {
        SetError(error, "The stylesheet is not valid XSLT.");
        if (sheet)
            xsltFreeStylesheet(sheet);
        else
            xmlFreeDoc(styleDocument);
        xmlFreeDoc(sourceDocument);
        return PEL_E_FAIL;
    }
    xsltSecurityPrefsPtr prefs = ForbiddingPrefs();
    xsltTransformContextPtr context = xsltNewTransformContext(sheet, sourceDocument);
    HRESULT hr = PEL_E_FAIL;
    if (prefs && context && xsltSetCtxtSecurityPrefs(prefs, context) == 0) {
        XmlParseError discarded;
        xsltSetTransformErrorFunc(context, error ? error : &discarded, KeepFirstMessage);
        xmlDocPtr result = xsltApplyStylesheetUser(sheet, sourceDocument, nullptr, nullptr, nullptr, context);
        xmlChar* text = nullptr;
        int length = 0;
        if (result && context->state == XSLT_STATE_OK && xsltSaveResultToString(&text, &length, result, sheet) == 0) {
            int32_t written = 0;
            hr = output->Write(text ? text : reinterpret_cast<const xmlChar*>(""), length, &written);
            if (Succeeded(hr) && written == length) {
                output->Seek(0, 0, nullptr);
                hr = PEL_OK;
            } else {
                hr = PEL_E_FAIL;
            }
        }
        if (Failed(hr))
            SetError(error, "The transform failed.");
        xmlFree(text);
        xmlFreeDoc(result);
    }
    if (context)
        xsltFreeTransformContext(context);
    if (prefs)
        xsltFreeSecurityPrefs(prefs);
    xsltFreeStylesheet(sheet);
    xmlFreeDoc(sourceDocument);
    return hr;
}

} // namespace orvia::pel
