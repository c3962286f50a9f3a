#pragma once

// The XML parser object over a libxml2 document and its XPath evaluation.
// Loading reads only the given text: no network, no external entity, no DTD.
// A failed load leaves the parser without a document.

#include "pel/dom/XMLParser.h"

struct _xmlDoc;
struct _xmlXPathObject;

namespace orvia::pel {

class CXmlDomParser : public CXMLParser {
public:
    CXmlDomParser();

    HRESULT Load(const WString& text) override;
    HRESULT LoadXML(const WChar* text) override;
    HRESULT GetValue(const WChar* expression, WString& value) override;
    HRESULT GetValues(const WChar* expression, CStringVector& values) override;
    HRESULT GetAttributes(const WChar* expression, std::map<WString, WString>& attributes) override;

protected:
    ~CXmlDomParser() override;

private:
    // The nodes the expression selects, or null (with the failure) when it
    // cannot be evaluated or selects no node set.
    _xmlXPathObject* Evaluate(const WChar* expression, HRESULT& failure);
    void FreeDocument();

    _xmlDoc* m_document = nullptr;
};

} // namespace orvia::pel
