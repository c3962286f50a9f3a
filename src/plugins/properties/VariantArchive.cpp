#include "plugins/properties/VariantArchive.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

#include <limits>
#include <vector>

namespace orvia::plugins {

namespace {

void RefuseCount(CArchive& ar, uint64_t count, const char* what)
{
    throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName,
                            QStringLiteral("%1 of %2 bytes is beyond the data").arg(QString::fromLatin1(what)).arg(count));
}

void CheckBytesLeft(CArchive& ar, uint64_t count, const char* what)
{
    const uint64_t left = ar.BytesLeft();
    if (left != UINT64_MAX && count > left) {
        RefuseCount(ar, count, what);
    }
}

// One stored number of the archive's type T.
template <typename T>
T ReadScalar(CArchive& ar)
{
    T value{};
    ar >> value;
    return value;
}

} // namespace

Variant StorableVariant(const Variant& value)
{
    switch (value.Type()) {
    case VT_I1:
    case VT_UI2:
    case VT_INT:
        return Variant::FromI4(static_cast<int32_t>(value.Int64()));
    case VT_UI4:
    case VT_UINT:
    case VT_I8:
    case VT_UI8: {
        const bool isUnsigned = value.Type() == VT_UI8 || value.Type() == VT_UI4 || value.Type() == VT_UINT;
        if (isUnsigned ? value.UInt64() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                       : (value.Int64() >= std::numeric_limits<int32_t>::min()
                          && value.Int64() <= std::numeric_limits<int32_t>::max())) {
            return Variant::FromI4(static_cast<int32_t>(value.Int64()));
        }
        return Variant::FromR8(isUnsigned ? static_cast<double>(value.UInt64()) : static_cast<double>(value.Int64()));
    }
    default:
        return value;
    }
}

void WriteVariant(CArchive& ar, const Variant& original)
{
    const Variant value = StorableVariant(original);
    ar << static_cast<uint16_t>(value.Type());
    switch (value.Type()) {
    case VT_I2:
        ar << static_cast<int16_t>(value.Int64());
        break;
    case VT_BOOL:
        ar << static_cast<int16_t>(value.Bool());
        break;
    case VT_I4:
        ar << static_cast<int32_t>(value.Int64());
        break;
    case VT_ERROR:
        ar << static_cast<int32_t>(value.Error());
        break;
    case VT_R4:
        ar << static_cast<float>(value.Real());
        break;
    case VT_R8:
        ar << value.Real();
        break;
    case VT_UI1:
        ar << static_cast<uint8_t>(value.UInt64());
        break;
    case VT_BSTR: {
        const QString text = value.String();
        ar << static_cast<uint32_t>(text.size() * sizeof(char16_t));
        for (const QChar c : text) {
            ar << static_cast<uint16_t>(c.unicode());
        }
        break;
    }
    default:
        break;
    }
}

Variant ReadVariantValue(CArchive& ar, uint16_t type)
{
    switch (type) {
    case VT_NULL:
        return Variant::Null();
    case VT_I2:
        return Variant::FromI2(ReadScalar<int16_t>(ar));
    case VT_BOOL:
        return Variant::FromBool(ReadScalar<int16_t>(ar) != 0);
    case VT_I4:
        return Variant::FromI4(ReadScalar<int32_t>(ar));
    case VT_ERROR:
        return Variant::FromError(ReadScalar<int32_t>(ar));
    case VT_R4:
        return Variant::FromR4(ReadScalar<float>(ar));
    case VT_R8:
        return Variant::FromR8(ReadScalar<double>(ar));
    case VT_UI1:
        return Variant::FromUI1(ReadScalar<uint8_t>(ar));
    case VT_BSTR: {
        uint32_t bytes = 0;
        ar >> bytes;
        CheckBytesLeft(ar, bytes, "A text");
        QString text;
        text.reserve(static_cast<qsizetype>(bytes / 2));
        for (uint32_t i = 0; i + 1 < bytes; i += 2) {
            uint16_t unit = 0;
            ar >> unit;
            text.append(QChar(unit));
        }
        if ((bytes & 1u) != 0) {
            uint8_t odd = 0;
            ar >> odd; // half a code unit: dropped
        }
        return Variant::FromString(text);
    }
    default:
        // Nothing is stored after the type of a value the form does not carry.
        return Variant();
    }
}

Variant ReadVariant(CArchive& ar)
{
    uint16_t type = 0;
    ar >> type;
    return ReadVariantValue(ar, type);
}

bool IsByteArray(const Variant& value)
{
    if (!value.IsArray() || value.IsByRef()) {
        return false;
    }
    const VARTYPE element = value.BaseType();
    return element == VT_I1 || element == VT_UI1;
}

void WriteByteArray(CArchive& ar, const Variant& value)
{
    const std::vector<Variant>& elements = value.Array();
    ar << kByteArrayType << static_cast<uint32_t>(elements.size());
    for (const Variant& element : elements) {
        ar << static_cast<uint8_t>(element.Int64() & 0xFF);
    }
}

Variant ReadByteArray(CArchive& ar)
{
    uint32_t count = 0;
    ar >> count;
    CheckBytesLeft(ar, count, "A byte array");
    std::vector<Variant> elements;
    elements.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t byte = 0;
        ar >> byte;
        elements.push_back(Variant::FromUI1(byte));
    }
    return Variant::FromTypedArray(VT_UI1, std::move(elements));
}

} // namespace orvia::plugins
