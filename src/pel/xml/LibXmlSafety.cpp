#include "pel/xml/LibXmlSafety.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace orvia::pel {

namespace {

thread_local int t_guards = 0;
xmlExternalEntityLoader g_previousLoader = nullptr;

xmlParserInputPtr RefusingLoader(const char* url, const char* id, xmlParserCtxtPtr context)
{
    if (t_guards > 0)
        return nullptr;
    return g_previousLoader ? g_previousLoader(url, id, context) : nullptr;
}

void DiscardGenericError(void*, const char*, ...)
{
}

void InitialiseLibXmlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        g_previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(RefusingLoader);
    });
}

} // namespace

LibXmlSafety::LibXmlSafety()
{
    InitialiseLibXmlOnce();
    ++t_guards;
    xmlSetGenericErrorFunc(nullptr, DiscardGenericError);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
}

LibXmlSafety::~LibXmlSafety()
{
    --t_guards;
}

int LibXmlSafety::ParseOptions()
{
    return XML_PARSE_NONET | XML_PARSE_NOENT;
}

} // namespace orvia::pel
