#include "platform/dispatch/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orvia {

namespace {

constexpr int kMaxReferenceChain = 8;

bool IsSignedIntegerKind(VARTYPE type)
{
    switch (type) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
        return true;
    default:
        return false;
    }
}

bool IsUnsignedIntegerKind(VARTYPE type)
{
    switch (type) {
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
        return true;
    default:
        return false;
    }
}

// Shortest text that reads back to the same value, "%g" style; the exponent
// is written "E+20" as the automation conversion writes it.
template <typename Real>
QString RealToText(Real value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

bool IsArrayElementKind(VARTYPE type)
{
    if (IsSignedIntegerKind(type) || IsUnsignedIntegerKind(type))
        return true;
    switch (type) {
    case VT_R4: case VT_R8: case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL:
    case VT_VARIANT:
        return true;
    default:
        return false;
    }
}

// A text read as a number in the C locale: blanks around it are allowed,
// anything else after the number is not.
bool ParseReal(const QString& text, double* out)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return false;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    const auto result = std::from_chars(begin, end, *out, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*out);
}

HRESULT RoundToI4(double value, int32_t* out)
{
    if (std::isnan(value))
        return DISP_E_TYPEMISMATCH;
    const double rounded = std::nearbyint(value); // half to even in the default mode
    if (rounded < static_cast<double>(std::numeric_limits<int32_t>::min())
        || rounded > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return DISP_E_OVERFLOW;
    *out = static_cast<int32_t>(rounded);
    return S_OK;
}

} // namespace

Variant Variant::WithInteger(VARTYPE type, int64_t value)
{
    Variant v;
    v.m_type = type;
    v.m_integer = value;
    return v;
}

Variant Variant::WithReal(VARTYPE type, double value)
{
    Variant v;
    v.m_type = type;
    v.m_real = value;
    return v;
}

Variant Variant::FromI1(int8_t value) { return WithInteger(VT_I1, value); }
Variant Variant::FromI2(int16_t value) { return WithInteger(VT_I2, value); }
Variant Variant::FromI4(int32_t value) { return WithInteger(VT_I4, value); }
Variant Variant::FromI8(int64_t value) { return WithInteger(VT_I8, value); }
Variant Variant::FromInt(int32_t value) { return WithInteger(VT_INT, value); }
Variant Variant::FromUI1(uint8_t value) { return WithInteger(VT_UI1, value); }
Variant Variant::FromUI2(uint16_t value) { return WithInteger(VT_UI2, value); }
Variant Variant::FromUI4(uint32_t value) { return WithInteger(VT_UI4, value); }
// The 64 bits are kept as they are; UInt64 reads them back unchanged.
Variant Variant::FromUI8(uint64_t value) { return WithInteger(VT_UI8, static_cast<int64_t>(value)); }
Variant Variant::FromUInt(uint32_t value) { return WithInteger(VT_UINT, value); }
Variant Variant::FromError(HRESULT code) { return WithInteger(VT_ERROR, code); }
Variant Variant::FromR4(float value) { return WithReal(VT_R4, value); }
Variant Variant::FromR8(double value) { return WithReal(VT_R8, value); }

Variant Variant::FromDispatch(void* object)
{
    Variant v;
    v.m_type = VT_DISPATCH;
    v.m_pointer = object;
    return v;
}

Variant Variant::Null()
{
    Variant v;
    v.m_type = VT_NULL;
    return v;
}

Variant Variant::FromBool(bool value)
{
    Variant v;
    v.m_type = VT_BOOL;
    v.m_integer = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant Variant::FromString(const QString& text)
{
    Variant v;
    v.m_type = VT_BSTR;
    v.m_text = text;
    return v;
}

Variant Variant::Missing()
{
    return FromError(DISP_E_PARAMNOTFOUND);
}

Variant Variant::FromArray(std::vector<Variant> elements)
{
    Variant v;
    v.m_type = VT_ARRAY | VT_VARIANT;
    v.m_array = std::move(elements);
    v.m_dimensions = 1;
    return v;
}

Variant Variant::FromTypedArray(VARTYPE elementType, std::vector<Variant> elements,
                                uint16_t dimensions)
{
    if (!IsArrayElementKind(elementType) || dimensions == 0)
        return FromError(DISP_E_TYPEMISMATCH);
    if (elementType != VT_VARIANT) {
        for (const Variant& element : elements) {
            if (element.Type() != elementType)
                return FromError(DISP_E_TYPEMISMATCH);
        }
    }
    Variant v;
    v.m_type = VT_ARRAY | elementType;
    v.m_array = std::move(elements);
    v.m_dimensions = dimensions;
    return v;
}

Variant Variant::FromTypedByRef(Variant* target)
{
    Variant v;
    v.m_type = VT_BYREF | (target ? (target->Type() & ~VT_BYREF) : VT_VARIANT);
    v.m_pointer = target;
    return v;
}

Variant Variant::FromByRef(Variant* target)
{
    Variant v;
    v.m_type = VT_BYREF | VT_VARIANT;
    v.m_pointer = target;
    return v;
}

int64_t Variant::Int64() const
{
    if (IsSignedIntegerKind(m_type) || IsUnsignedIntegerKind(m_type) || m_type == VT_BOOL
        || m_type == VT_ERROR)
        return m_integer;
    return 0;
}

uint64_t Variant::UInt64() const
{
    return static_cast<uint64_t>(Int64());
}

double Variant::Real() const
{
    if (m_type == VT_R4 || m_type == VT_R8)
        return m_real;
    if (m_type == VT_UI8)
        return static_cast<double>(static_cast<uint64_t>(m_integer));
    return static_cast<double>(Int64());
}

VARIANT_BOOL Variant::Bool() const
{
    return m_type == VT_BOOL ? static_cast<VARIANT_BOOL>(m_integer) : VARIANT_FALSE;
}

HRESULT Variant::Error() const
{
    return m_type == VT_ERROR ? static_cast<HRESULT>(m_integer) : S_OK;
}

QString Variant::String() const
{
    return m_type == VT_BSTR ? m_text : QString();
}

void* Variant::Dispatch() const
{
    return m_type == VT_DISPATCH ? m_pointer : nullptr;
}

const std::vector<Variant>& Variant::Array() const
{
    static const std::vector<Variant> none;
    return IsArray() ? m_array : none;
}

Variant* Variant::ByRef() const
{
    return IsByRef() ? static_cast<Variant*>(m_pointer) : nullptr;
}

HRESULT Variant::CopyDeref(Variant* out) const
{
    if (!out)
        return E_POINTER;
    const Variant* current = this;
    for (int hops = 0; current->IsByRef(); ++hops) {
        if (hops == kMaxReferenceChain) {
            *out = Variant();
            return E_INVALIDARG;
        }
        current = current->ByRef();
        if (!current) {
            *out = Variant();
            return E_POINTER;
        }
    }
    *out = *current;
    return S_OK;
}

HRESULT Variant::ChangeTypeToString(QString* out) const
{
    if (!out)
        return E_POINTER;
    if (IsByRef()) {
        Variant target;
        const HRESULT hr = CopyDeref(&target);
        return Succeeded(hr) ? target.ChangeTypeToString(out) : hr;
    }
    if (IsSignedIntegerKind(m_type)) {
        *out = QString::number(static_cast<qlonglong>(m_integer));
        return S_OK;
    }
    if (IsUnsignedIntegerKind(m_type)) {
        *out = QString::number(static_cast<qulonglong>(static_cast<uint64_t>(m_integer)));
        return S_OK;
    }
    switch (m_type) {
    case VT_EMPTY:
        out->clear();
        return S_OK;
    case VT_R4:
        *out = RealToText(static_cast<float>(m_real));
        return S_OK;
    case VT_R8:
        *out = RealToText(m_real);
        return S_OK;
    case VT_BOOL:
        *out = m_integer != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return S_OK;
    case VT_BSTR:
        *out = m_text;
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Variant::ChangeTypeToR8(double* out) const
{
    if (!out)
        return E_POINTER;
    if (IsByRef()) {
        Variant target;
        const HRESULT hr = CopyDeref(&target);
        return Succeeded(hr) ? target.ChangeTypeToR8(out) : hr;
    }
    if (IsSignedIntegerKind(m_type) || IsUnsignedIntegerKind(m_type) || m_type == VT_R4
        || m_type == VT_R8 || m_type == VT_BOOL) {
        *out = Real();
        return S_OK;
    }
    switch (m_type) {
    case VT_EMPTY:
        *out = 0.0;
        return S_OK;
    case VT_BSTR: {
        double value = 0.0;
        if (!ParseReal(m_text, &value))
            return DISP_E_TYPEMISMATCH;
        *out = value;
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Variant::ChangeTypeToI4(int32_t* out) const
{
    if (!out)
        return E_POINTER;
    if (IsByRef()) {
        Variant target;
        const HRESULT hr = CopyDeref(&target);
        return Succeeded(hr) ? target.ChangeTypeToI4(out) : hr;
    }
    if (IsSignedIntegerKind(m_type) || m_type == VT_BOOL) {
        if (m_integer < std::numeric_limits<int32_t>::min() || m_integer > std::numeric_limits<int32_t>::max())
            return DISP_E_OVERFLOW;
        *out = static_cast<int32_t>(m_integer);
        return S_OK;
    }
    if (IsUnsignedIntegerKind(m_type)) {
        if (static_cast<uint64_t>(m_integer) > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return DISP_E_OVERFLOW;
        *out = static_cast<int32_t>(m_integer);
        return S_OK;
    }
    if (m_type == VT_R4 || m_type == VT_R8 || m_type == VT_BSTR) {
        double value = 0.0;
        const HRESULT hr = ChangeTypeToR8(&value);
        return Succeeded(hr) ? RoundToI4(value, out) : hr;
    }
    if (m_type == VT_EMPTY) {
        *out = 0;
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT Variant::ChangeTypeToBool(VARIANT_BOOL* out) const
{
    if (!out)
        return E_POINTER;
    if (IsByRef()) {
        Variant target;
        const HRESULT hr = CopyDeref(&target);
        return Succeeded(hr) ? target.ChangeTypeToBool(out) : hr;
    }
    if (m_type == VT_BSTR) {
        const QString text = m_text.trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            *out = VARIANT_TRUE;
            return S_OK;
        }
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            *out = VARIANT_FALSE;
            return S_OK;
        }
    }
    double value = 0.0;
    const HRESULT hr = ChangeTypeToR8(&value);
    if (Failed(hr))
        return hr;
    *out = value != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT Variant::ChangeType(VARTYPE type, Variant* out) const
{
    if (!out)
        return E_POINTER;
    HRESULT hr = S_OK;
    switch (type) {
    case VT_VARIANT: {
        Variant value;
        hr = CopyDeref(&value);
        if (Succeeded(hr))
            *out = std::move(value);
        return hr;
    }
    case VT_EMPTY:
        *out = Variant();
        return S_OK;
    case VT_I2: {
        int32_t value = 0;
        hr = ChangeTypeToI4(&value);
        if (Succeeded(hr) && (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()))
            hr = DISP_E_OVERFLOW;
        if (Succeeded(hr))
            *out = FromI2(static_cast<int16_t>(value));
        return hr;
    }
    case VT_I4: {
        int32_t value = 0;
        hr = ChangeTypeToI4(&value);
        if (Succeeded(hr))
            *out = FromI4(value);
        return hr;
    }
    case VT_R4:
    case VT_R8: {
        double value = 0.0;
        hr = ChangeTypeToR8(&value);
        if (Succeeded(hr))
            *out = type == VT_R4 ? FromR4(static_cast<float>(value)) : FromR8(value);
        return hr;
    }
    case VT_BOOL: {
        VARIANT_BOOL value = VARIANT_FALSE;
        hr = ChangeTypeToBool(&value);
        if (Succeeded(hr))
            *out = FromBool(value != 0);
        return hr;
    }
    case VT_BSTR: {
        QString text;
        hr = ChangeTypeToString(&text);
        if (Succeeded(hr))
            *out = FromString(text);
        return hr;
    }
    default:
        return DISP_E_BADVARTYPE;
    }
}

bool Variant::operator==(const Variant& other) const
{
    return m_type == other.m_type && m_integer == other.m_integer
        && (m_real == other.m_real || (std::isnan(m_real) && std::isnan(other.m_real)))
        && m_text == other.m_text && m_pointer == other.m_pointer && m_array == other.m_array
        && m_dimensions == other.m_dimensions;
}

} // namespace orvia
