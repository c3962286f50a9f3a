#pragma once

// The rectangle proxies handed to scripts, each a copy of the rectangle it
// was made from: CRectProxy (32-bit integers), CFloatRectProxy and
// CDoubleRectProxy. Width and Height move the right and bottom edges;
// Left and Top move only their own edge; no setter reorders the edges, so
// a width may read back negative.
//
// The integer record comes in the order left, top, right, bottom; the
// float and double records in the order left, right, top, bottom (the
// horizontal pair first): use the maker that names the order.

#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

namespace orvia::automation {

template <class Value>
class CRectProxyOf : public CDispatchObject
{
public:
    // Edges in the order left, top, right, bottom.
    CRectProxyOf(Value left, Value top, Value right, Value bottom)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }
    // Edges in the order of the float and double records.
    static CRectProxyOf* FromHorizontalFirst(Value left, Value right, Value top, Value bottom)
    {
        return new CRectProxyOf(left, top, right, bottom);
    }

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override;

    Value GetWidth();
    void SetWidth(Value width);
    Value GetHeight();
    void SetHeight(Value height);
    Value GetLeft();
    void SetLeft(Value left);
    Value GetTop();
    void SetTop(Value top);
    Value GetRight();
    void SetRight(Value right);
    Value GetBottom();
    void SetBottom(Value bottom);
    void Set(Value left, Value top, Value right, Value bottom);

private:
    Value Read(const char* member, const Value& field);
    void Write(const char* member, const char* argument, Value logged, Value* field, Value value);

    Value m_left;
    Value m_top;
    Value m_right;
    Value m_bottom;
};

using CRectProxy = CRectProxyOf<int32_t>;
using CFloatRectProxy = CRectProxyOf<float>;
using CDoubleRectProxy = CRectProxyOf<double>;

extern template class CRectProxyOf<int32_t>;
extern template class CRectProxyOf<float>;
extern template class CRectProxyOf<double>;

} // namespace orvia::automation
