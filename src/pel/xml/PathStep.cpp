#include "pel/xml/PathStep.h"

#include "pel/xml/Element.h"

namespace orvia::pel {

namespace {

bool IsSpace(WChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

WString Trim(const WString& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

CPathStep::CPathStep(const WChar* step)
{
    if (!step || !*step)
        return;
    const WString text(step);
    if (text[0] == u'@') {
        m_attributeOnly = true;
        m_attribute = text.substr(1);
        m_valid = !m_attribute.empty();
        return;
    }
    const size_t open = text.find(u'[');
    m_name = text.substr(0, open);
    if (open == WString::npos) {
        m_valid = !m_name.empty();
        return;
    }
    const size_t close = text.find(u']', open);
    if (close == WString::npos)
        return;
    m_hasFilter = true;
    m_valid = !m_name.empty() && ParseFilter(text.substr(open + 1, close - open - 1));
}

bool CPathStep::ParseFilter(const WString& filter)
{
    const WString inner = Trim(filter);
    if (inner.empty() || inner[0] != u'@')
        return false;
    const size_t equals = inner.find(u'=');
    if (equals == WString::npos)
        return false;
    m_attribute = Trim(inner.substr(1, equals - 1));
    WString value = Trim(inner.substr(equals + 1));
    if (!value.empty() && (value[0] == u'\'' || value[0] == u'"')) {
        if (value.size() < 2 || value.back() != value[0])
            return false;
        value = value.substr(1, value.size() - 2);
    }
    m_value = value;
    return !m_attribute.empty();
}

bool CPathStep::Matches(CElement& element) const
{
    if (m_name != element.GetTagName())
        return false;
    return !m_hasFilter || element.HasAttributeValue(m_attribute.c_str(), m_value.c_str()) == 1;
}

} // namespace orvia::pel
