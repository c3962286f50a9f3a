#include "pel/strings/StringVector.h"

#include "pel/strings/ParamMap.h"

namespace orvia::pel {

void CStringVector::Add(const WChar* text)
{
    m_items.emplace_back(text ? text : u"");
    m_cursor = -1;
}

WString CStringVector::GetAt(int index) const
{
    if (index < 0 || index >= Count())
        return WString();
    return m_items[static_cast<size_t>(index)];
}

HRESULT CStringVector::SplitAtChar(const WChar* text, WChar separator)
{
    WString all(text ? text : u"");
    if (!all.empty() && all.back() == separator)
        all.pop_back();
    size_t start = 0;
    for (;;) {
        const size_t end = all.find(separator, start);
        Add(all.substr(start, end == WString::npos ? WString::npos : end - start).c_str());
        if (end == WString::npos)
            return PEL_OK;
        start = end + 1;
    }
}

int CStringVector::SplitAtString(const WChar* text, const WChar* separator)
{
    if (!text || !*text)
        return 0;
    if (!separator || !*separator) {
        Add(text);
        return 1;
    }
    const WString all(text);
    const WString sep(separator);
    int added = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = all.find(sep, start);
        Add(all.substr(start, end == WString::npos ? WString::npos : end - start).c_str());
        ++added;
        if (end == WString::npos)
            return added;
        start = end + sep.size();
    }
}

HRESULT CStringVector::AddParams(const CParamMap* params)
{
    if (!params)
        return PEL_E_INVALIDARG;
    for (const auto& [name, value] : params->Values()) {
        Add(name.c_str());
        Add(value.c_str());
    }
    return PEL_OK;
}

HRESULT CStringVector::JoinWithChar(WChar separator, WString& out) const
{
    out.clear();
    for (const WString& item : m_items) {
        out += item;
        out.push_back(separator);
    }
    return PEL_OK;
}

int CStringVector::JoinWithString(const WChar* separator, WString& out) const
{
    const WString sep(separator ? separator : u"");
    WString joined;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            joined += sep;
        joined += m_items[i];
    }
    out = joined;
    return joined.empty() ? 0 : Count();
}

} // namespace orvia::pel
