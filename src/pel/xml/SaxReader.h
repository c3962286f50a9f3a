#pragma once

// The SAX reader over libxml2: parses bytes held in memory and delivers the
// content events (document, elements with their attributes, character data,
// CDATA sections as character data) to a content handler and the errors to
// an error handler. Namespace declarations come with the attributes
// ("xmlns", "xmlns:p"). A failure answered by the handler stops the parse.
// The reader never loads external entities, DTDs or network resources.

#include "pel/object/Result.h"

#include <cstddef>

namespace orvia::pel {

class CErrorHandler;
class SAXContentHandlerImpl;

class CSaxReader {
public:
    CSaxReader(SAXContentHandlerImpl* content, CErrorHandler* errors);

    // forceUtf8: the bytes are UTF-8 whatever the document's declaration says.
    // Result: 0; the handler's failure; PEL_E_FAIL for an end tag that does not
    // match or a second root element; PEL_E_FAILED for other XML that is not
    // well formed.
    HRESULT Parse(const char* bytes, size_t size, const char* baseUrl, bool forceUtf8);

private:
    SAXContentHandlerImpl* m_content;
    CErrorHandler* m_errors;
};

} // namespace orvia::pel
