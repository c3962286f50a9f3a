#include "pel/strings/ParamMap.h"

#include "pel/strings/TextConversions.h"

namespace orvia::pel {

HRESULT CParamMap::Parse(const WChar* text)
{
    Clear();
    if (!text || !*text)
        return PEL_OK;
    const WString all(text);
    size_t start = 0;
    for (;;) {
        const size_t end = all.find(u'&', start);
        const WString segment = all.substr(start, end == WString::npos ? WString::npos : end - start);
        const size_t equals = segment.find(u'=');
        const WString name = segment.substr(0, equals);
        const WString value = equals == WString::npos ? WString() : segment.substr(equals + 1);
        m_values.emplace(UrlDecode(name.c_str(), 0), UrlDecode(value.c_str(), 0));
        if (end == WString::npos)
            break;
        start = end + 1;
    }
    return PEL_OK;
}

const WChar* CParamMap::Find(const WChar* name) const
{
    if (!name)
        return nullptr;
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : it->second.c_str();
}

HRESULT CParamMap::Get(const WChar* name, WString& out) const
{
    const WChar* value = Find(name);
    if (!value)
        return PEL_E_MISSINGPARAM;
    out = value;
    return PEL_OK;
}

} // namespace orvia::pel
