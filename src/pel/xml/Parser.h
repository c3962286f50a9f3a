#pragma once

// The content handler that builds a CElement tree from SAX events: a stack of
// open elements, the document's root, and the last event seen. Text given to
// an element is the last run of character data directly inside it: a run that
// follows a child element replaces the text before the child.

#include "pel/xml/Element.h"
#include "pel/xml/SaxContentHandler.h"

#include <deque>

namespace orvia::pel {

enum SaxEvent : int {
    SAX_NONE = 0,
    SAX_START_DOCUMENT = 1,
    SAX_START_ELEMENT = 2,
    SAX_CHARACTERS = 3,
    SAX_END_ELEMENT = 4,
    SAX_END_DOCUMENT = 5,
};

class CParser : public SAXContentHandlerImpl {
public:
    CParser();

    HRESULT startDocument() override;
    HRESULT endDocument() override;
    HRESULT startElement(const WString& nameSpace, const WString& localName, const WString& qualifiedName,
                         const SaxAttributes& attributes) override;
    HRESULT endElement(const WString& nameSpace, const WString& localName, const WString& qualifiedName) override;
    HRESULT characters(const WString& text) override;

    int GetLastEvent() const { return m_lastEvent; }
    void SetLastEvent(int event) { m_lastEvent = event; }
    // The root element with a reference for the caller, or null.
    CElement* TakeRoot();

protected:
    ~CParser() override;

private:
    void ReleaseStack();

    std::deque<CElement*> m_open;
    CElement* m_root = nullptr;
    int m_lastEvent = SAX_NONE;
};

} // namespace orvia::pel
