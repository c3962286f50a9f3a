#pragma once

// A parser object that loads an XML text and answers path-expression (XPath)
// queries.

#include "pel/object/Object.h"
#include "pel/object/Result.h"

#include <map>

namespace orvia::pel {

class CStringVector;

class CXMLParser : public CObject {
public:
    virtual HRESULT Load(const WString& text) = 0;
    virtual HRESULT LoadXML(const WChar* text) = 0;
    // The text of the first node the expression selects; PEL_E_NOTFOUND (value
    // unchanged) when it selects none.
    virtual HRESULT GetValue(const WChar* expression, WString& value) = 0;
    // The texts of every selected node, skipping empty ones.
    virtual HRESULT GetValues(const WChar* expression, CStringVector& values) = 0;
    // The attributes of the first selected node (an existing name keeps its value).
    virtual HRESULT GetAttributes(const WChar* expression, std::map<WString, WString>& attributes) = 0;

protected:
    ~CXMLParser() override = default;
};

// A new parser (count 1), or null when memory runs out.
CXMLParser* CreateXmlParser();

} // namespace orvia::pel
