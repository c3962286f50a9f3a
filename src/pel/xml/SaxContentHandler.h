#pragma once

// The content events of a SAX reader, each answering 0 (success) by default.
// A failure answered by an event stops the reader. The count is a plain
// count starting at 0: a handler stays on the thread that parses.

#include "pel/object/Result.h"
#include "pel/object/WideString.h"

#include <utility>
#include <vector>

namespace orvia::pel {

// Attributes as (qualified name, value) in document order.
using SaxAttributes = std::vector<std::pair<WString, WString>>;

class SAXContentHandlerImpl {
public:
    SAXContentHandlerImpl();
    SAXContentHandlerImpl(const SAXContentHandlerImpl&) = delete;
    SAXContentHandlerImpl& operator=(const SAXContentHandlerImpl&) = delete;

    long AddRef() { return ++m_count; }
    long Release();

    virtual HRESULT startDocument() { return PEL_OK; }
    virtual HRESULT endDocument() { return PEL_OK; }
    virtual HRESULT startElement(const WString& nameSpace, const WString& localName, const WString& qualifiedName,
                                 const SaxAttributes& attributes);
    virtual HRESULT endElement(const WString& nameSpace, const WString& localName, const WString& qualifiedName);
    virtual HRESULT characters(const WString& text);

protected:
    virtual ~SAXContentHandlerImpl();

private:
    long m_count = 0;
};

} // namespace orvia::pel
