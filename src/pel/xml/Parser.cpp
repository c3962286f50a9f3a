#include "pel/xml/Parser.h"

#include "pel/object/LiveCounters.h"

namespace orvia::pel {

CParser::CParser()
{
    ++GetLiveCounters().parsers;
}

CParser::~CParser()
{
    SafeRelease(m_root);
    ReleaseStack();
    --GetLiveCounters().parsers;
}

void CParser::ReleaseStack()
{
    while (!m_open.empty()) {
        m_open.back()->Release();
        m_open.pop_back();
    }
}

CElement* CParser::TakeRoot()
{
    CElement* root = m_root;
    m_root = nullptr;
    return root;
}

HRESULT CParser::startDocument()
{
    m_lastEvent = SAX_START_DOCUMENT;
    SafeRelease(m_root);
    m_root = nullptr;
    return PEL_OK;
}

HRESULT CParser::endDocument()
{
    m_lastEvent = SAX_END_DOCUMENT;
    ReleaseStack();
    return PEL_OK;
}

HRESULT CParser::startElement(const WString&, const WString& localName, const WString& qualifiedName,
                              const SaxAttributes& attributes)
{
    m_lastEvent = SAX_START_ELEMENT;
    auto* element = new CElement(localName.c_str());
    element->SetQualifiedName(qualifiedName.c_str());
    for (const auto& [name, value] : attributes)
        element->SetAttribute(name.c_str(), value.c_str());
    HRESULT hr = PEL_OK;
    if (!m_open.empty()) {
        hr = m_open.back()->AppendChild(element);
    } else if (m_root) {
        hr = PEL_E_FAIL; // a second root element
    } else {
        element->AddRef();
        m_root = element;
    }
    if (Succeeded(hr)) {
        element->AddRef();
        m_open.push_back(element);
    }
    element->Release();
    return hr;
}

HRESULT CParser::endElement(const WString&, const WString& localName, const WString&)
{
    m_lastEvent = SAX_END_ELEMENT;
    if (m_open.empty() || localName != m_open.back()->GetTagName())
        return PEL_E_FAIL;
    m_open.back()->Release();
    m_open.pop_back();
    return PEL_OK;
}

HRESULT CParser::characters(const WString& text)
{
    if (m_open.empty())
        return PEL_E_FAIL;
    if (m_lastEvent == SAX_CHARACTERS)
        m_open.back()->AppendText(text);
    else
        m_open.back()->SetText(text);
    m_lastEvent = SAX_CHARACTERS;
    return PEL_OK;
}

} // namespace orvia::pel
