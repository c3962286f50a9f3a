#pragma once

// An ordered list of 16-bit strings with a cursor (-1 = before the first).

#include "pel/object/Result.h"
#include "pel/object/WideString.h"

#include <vector>

namespace orvia::pel {

class CParamMap;

class CStringVector {
public:
    // A null text adds an empty string.
    void Add(const WChar* text);
    int Count() const { return static_cast<int>(m_items.size()); }
    WString GetAt(int index) const;
    int Cursor() const { return m_cursor; }

    HRESULT SplitAtChar(const WChar* text, WChar separator);
    int SplitAtString(const WChar* text, const WChar* separator);
    HRESULT AddParams(const CParamMap* params);
    HRESULT JoinWithChar(WChar separator, WString& out) const;
    int JoinWithString(const WChar* separator, WString& out) const;

private:
    std::vector<WString> m_items;
    int m_cursor = -1;
};

} // namespace orvia::pel
