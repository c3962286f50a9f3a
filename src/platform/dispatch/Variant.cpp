#include "platform/dispatch/Variant.h"

#include <charconv>
#include <cmath>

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

bool Variant::operator==(const Variant& other) const
{
    return m_type == other.m_type && m_integer == other.m_integer
        && (m_real == other.m_real || (std::isnan(m_real) && std::isnan(other.m_real)))
        && m_text == other.m_text && m_pointer == other.m_pointer && m_array == other.m_array;
}

} // namespace orvia
