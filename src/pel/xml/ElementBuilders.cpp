#include "pel/xml/ElementBuilders.h"

#include "pel/strings/TextConversions.h"
#include "pel/xml/Element.h"

#include <cstdio>

namespace orvia::pel {

namespace {

WString Ascii(const char* text)
{
    WString out;
    for (; *text; ++text)
        out.push_back(static_cast<WChar>(static_cast<unsigned char>(*text)));
    return out;
}

HRESULT AddCreated(CElement* parent, CElement* child)
{
    if (!parent) {
        child->Release();
        return PEL_E_INVALIDARG;
    }
    const HRESULT hr = parent->AppendChild(child);
    child->Release();
    return hr;
}

} // namespace

CElement* CreateElement(const WChar* name)
{
    return new CElement(name);
}

CElement* CreateTextElement(const WChar* name, const WChar* text)
{
    CElement* element = CreateElement(name);
    element->SetText(text);
    return element;
}

CElement* CreateNumberElement(const WChar* name, long value)
{
    return CreateTextElement(name, FormatLongWide(value).c_str());
}

CElement* CreateRealElement(const WChar* name, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return CreateTextElement(name, Ascii(buffer).c_str());
}

HRESULT AddTextElement(CElement* parent, const WChar* name, const WChar* text)
{
    return parent ? AddCreated(parent, CreateTextElement(name, text)) : PEL_E_INVALIDARG;
}

HRESULT AddNumberElement(CElement* parent, const WChar* name, long value)
{
    return parent ? AddCreated(parent, CreateNumberElement(name, value)) : PEL_E_INVALIDARG;
}

HRESULT AddRealElement(CElement* parent, const WChar* name, double value)
{
    return parent ? AddCreated(parent, CreateRealElement(name, value)) : PEL_E_INVALIDARG;
}

HRESULT AddQualifiedTextElement(CElement* parent, const WChar* name, const WChar* qualifiedName, const WChar* text)
{
    if (!parent)
        return PEL_E_INVALIDARG;
    CElement* element = CreateTextElement(name, text);
    element->SetQualifiedName(qualifiedName);
    return AddCreated(parent, element);
}

HRESULT AppendChildElement(CElement* parent, CElement* child)
{
    return parent ? parent->AppendChild(child) : PEL_E_INVALIDARG;
}

HRESULT SetElementAttribute(CElement* element, const WChar* name, const WChar* value)
{
    return element ? element->SetAttribute(name, value) : PEL_E_INVALIDARG;
}

int IndexOfString(const WChar* text, const WChar* const* list)
{
    if (!text || !list)
        return -1;
    for (int i = 0; list[i]; ++i)
        if (WString(list[i]) == text)
            return i;
    return -1;
}

} // namespace orvia::pel
