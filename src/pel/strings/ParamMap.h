#pragma once

// Query parameters: name to value, in ordinal name order; the first value
// given for a name is kept.

#include "pel/object/Result.h"
#include "pel/object/WideString.h"

#include <map>

namespace orvia::pel {

class CParamMap {
public:
    // Reads "name=value&name=value", URL-decoding both parts.
    HRESULT Parse(const WChar* text);
    const WChar* Find(const WChar* name) const;
    HRESULT Get(const WChar* name, WString& out) const;
    void Clear() { m_values.clear(); }

    const std::map<WString, WString>& Values() const { return m_values; }
    void Insert(const WString& name, const WString& value) { m_values.emplace(name, value); }

private:
    std::map<WString, WString> m_values;
};

} // namespace orvia::pel
