#pragma once

// Helpers that build element trees. Each new element starts with count 1.

#include "pel/object/Result.h"
#include "pel/object/WideString.h"

namespace orvia::pel {

class CElement;

CElement* CreateElement(const WChar* name);
CElement* CreateTextElement(const WChar* name, const WChar* text);
CElement* CreateNumberElement(const WChar* name, long value);
CElement* CreateRealElement(const WChar* name, double value);

// Create the element, append it to parent and return the append's result; a
// null parent gives PEL_E_INVALIDARG.
HRESULT AddTextElement(CElement* parent, const WChar* name, const WChar* text);
HRESULT AddNumberElement(CElement* parent, const WChar* name, long value);
HRESULT AddRealElement(CElement* parent, const WChar* name, double value);
HRESULT AddQualifiedTextElement(CElement* parent, const WChar* name, const WChar* qualifiedName,
                                const WChar* text);
HRESULT AppendChildElement(CElement* parent, CElement* child);
HRESULT SetElementAttribute(CElement* element, const WChar* name, const WChar* value);
// The index of text in a null-terminated list of strings, or -1.
int IndexOfString(const WChar* text, const WChar* const* list);

} // namespace orvia::pel
