// Message data blocks in and out of automation arrays.

#include "automation/root/MessageDataArray.h"

#include <vector>

namespace orvia::automation {

namespace {

// The element size of an integer array kind; 0 for any other kind.
int ElementBytes(VARTYPE kind)
{
    switch (kind) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: return 4;
    case VT_I8:
    case VT_UI8: return 8;
    default: return 0;
    }
}

} // namespace

Variant CMessageDataArray::ToVariant(const QByteArray& bytes)
{
    std::vector<Variant> elements;
    elements.reserve(static_cast<size_t>(bytes.size()));
    for (char byte : bytes)
        elements.push_back(Variant::FromI1(static_cast<int8_t>(byte)));
    return Variant::FromTypedArray(VT_I1, std::move(elements));
}

bool CMessageDataArray::FromVariant(const Variant& array, QByteArray* out)
{
    out->clear();
    const int size = array.IsArray() && !array.IsByRef() ? ElementBytes(array.BaseType()) : 0;
    if (size == 0)
        return false;
    out->reserve(static_cast<qsizetype>(array.Array().size()) * size);
    for (const Variant& element : array.Array()) {
        const uint64_t value = element.UInt64();
        for (int i = 0; i < size; ++i)
            out->append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return true;
}

} // namespace orvia::automation
