#include "macros/vbscript/ScriptValue.h"

#include "macros/vbscript/ScriptArray.h"
#include "macros/vbscript/ScriptConversions.h"
#include "platform/dispatch/DispatchObject.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace orvia::vbscript {

namespace {

// How many references a host value may chain before it is refused.
constexpr int kMaxHostReferenceChain = 8;
// How deep and how many array elements a value carries out to the dispatch layer.
constexpr int kMaxArrayDepth = 16;
constexpr size_t kMaxCarriedElements = size_t{1} << 20;

} // namespace

ScriptValue::ScriptValue(const ScriptValue& other)
    : m_type(other.m_type), m_text(other.m_text), m_array(other.m_array)
{
    m_integer = other.m_integer;
    if (m_type == VT_DISPATCH && m_object)
        m_object->AddRef();
}

ScriptValue::ScriptValue(ScriptValue&& other) noexcept
    : m_type(other.m_type), m_text(std::move(other.m_text)), m_array(std::move(other.m_array))
{
    m_integer = other.m_integer;
    other.m_type = VT_EMPTY;
    other.m_integer = 0;
}

ScriptValue& ScriptValue::operator=(const ScriptValue& other)
{
    if (this != &other) {
        ScriptValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ScriptValue& ScriptValue::operator=(ScriptValue&& other) noexcept
{
    if (this != &other) {
        ReleaseObject();
        m_type = other.m_type;
        m_integer = other.m_integer;
        m_text = std::move(other.m_text);
        m_array = std::move(other.m_array);
        other.m_type = VT_EMPTY;
        other.m_integer = 0;
    }
    return *this;
}

ScriptValue::~ScriptValue()
{
    ReleaseObject();
}

void ScriptValue::ReleaseObject()
{
    if (m_type == VT_DISPATCH && m_object) {
        CDispatchObject* object = m_object;
        m_object = nullptr;
        object->Release();
    }
}

ScriptValue ScriptValue::Null()
{
    ScriptValue value;
    value.m_type = VT_NULL;
    return value;
}

ScriptValue ScriptValue::Integer(int16_t number)
{
    ScriptValue value;
    value.m_type = VT_I2;
    value.m_integer = number;
    return value;
}

ScriptValue ScriptValue::Long(int32_t number)
{
    ScriptValue value;
    value.m_type = VT_I4;
    value.m_integer = number;
    return value;
}

ScriptValue ScriptValue::Whole(int64_t number)
{
    if (number >= std::numeric_limits<int16_t>::min() && number <= std::numeric_limits<int16_t>::max())
        return Integer(static_cast<int16_t>(number));
    if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
        return Long(static_cast<int32_t>(number));
    return Double(static_cast<double>(number));
}

ScriptValue ScriptValue::Single(float number)
{
    ScriptValue value;
    value.m_type = VT_R4;
    value.m_real = number;
    return value;
}

ScriptValue ScriptValue::Double(double number)
{
    ScriptValue value;
    value.m_type = VT_R8;
    value.m_real = number;
    return value;
}

ScriptValue ScriptValue::Date(double oleDate)
{
    ScriptValue value;
    value.m_type = kDateType;
    value.m_real = oleDate;
    return value;
}

ScriptValue ScriptValue::Boolean(bool flag)
{
    ScriptValue value;
    value.m_type = VT_BOOL;
    value.m_integer = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

ScriptValue ScriptValue::Text(QString text)
{
    ScriptValue value;
    value.m_type = VT_BSTR;
    value.m_text = std::move(text);
    return value;
}

ScriptValue ScriptValue::Object(CDispatchObject* object)
{
    if (object)
        object->AddRef();
    return AdoptObject(object);
}

ScriptValue ScriptValue::AdoptObject(CDispatchObject* object)
{
    ScriptValue value;
    value.m_type = VT_DISPATCH;
    value.m_object = object;
    return value;
}

ScriptValue ScriptValue::Missing()
{
    ScriptValue value;
    value.m_type = VT_ERROR;
    value.m_integer = DISP_E_PARAMNOTFOUND;
    return value;
}

ScriptValue ScriptValue::Array(std::shared_ptr<ScriptArrayData> array)
{
    ScriptValue value;
    value.m_type = VT_ARRAY | VT_VARIANT;
    value.m_array = std::move(array);
    return value;
}

bool ScriptValue::IsWhole() const
{
    switch (m_type) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
    case VT_BOOL:
        return true;
    default:
        return false;
    }
}

bool ScriptValue::IsNumber() const
{
    return IsWhole() || m_type == VT_R4 || m_type == VT_R8 || m_type == kDateType;
}

ScriptArrayData* ScriptValue::MutableArray()
{
    if (!IsArray() || !m_array)
        return nullptr;
    if (m_array.use_count() > 1)
        m_array = std::make_shared<ScriptArrayData>(*m_array);
    return m_array.get();
}

ScriptValue ScriptValue::FromVariant(const Variant& given, bool adopt)
{
    const Variant* value = &given;
    for (int step = 0; value->IsByRef(); ++step) {
        if (step >= kMaxHostReferenceChain || !value->ByRef())
            return ScriptValue();
        value = value->ByRef();
    }
    if (value->IsArray()) {
        auto array = ScriptArrayData::OfCount(value->Array().size());
        for (size_t i = 0; i < value->Array().size(); ++i) {
            array->elements[i] = FromVariant(value->Array()[i], adopt);
            if (array->elements[i].IsArray())
                array->nesting = std::max(array->nesting, array->elements[i].ArrayValue()->nesting + 1);
        }
        return Array(std::move(array));
    }
    switch (value->Type()) {
    case VT_EMPTY:
        return ScriptValue();
    case VT_NULL:
        return Null();
    case VT_DISPATCH: {
        auto* object = static_cast<CDispatchObject*>(value->Dispatch());
        return adopt ? AdoptObject(object) : Object(object);
    }
    case VT_BSTR:
        return Text(value->String());
    case VT_R4:
    case VT_R8:
        return Double(value->Real());
    case VT_BOOL:
        return Boolean(value->Bool() != 0);
    case VT_ERROR: {
        ScriptValue error;
        error.m_type = VT_ERROR;
        error.m_integer = value->Error();
        return error;
    }
    case VT_UI8:
        return Double(static_cast<double>(value->UInt64()));
    case VT_I2:
        return Integer(static_cast<int16_t>(value->Int64()));
    case VT_I4:
    case VT_INT:
        return Long(static_cast<int32_t>(value->Int64()));
    case VT_UI1: {
        ScriptValue byte;
        byte.m_type = VT_UI1;
        byte.m_integer = static_cast<uint8_t>(value->Int64());
        return byte;
    }
    default:
        // Every other whole kind: as the smallest kind that holds it.
        return Whole(value->Int64());
    }
}

Variant ScriptValue::ToVariant() const
{
    size_t elementsLeft = kMaxCarriedElements;
    return ToVariantWithin(0, &elementsLeft);
}

Variant ScriptValue::ToVariantWithin(int depth, size_t* elementsLeft) const
{
    switch (m_type) {
    case VT_EMPTY:
        return Variant();
    case VT_NULL:
        return Variant::Null();
    case VT_I2:
        return Variant::FromI2(static_cast<int16_t>(m_integer));
    case VT_I4:
        return Variant::FromI4(static_cast<int32_t>(m_integer));
    case VT_UI1:
        return Variant::FromUI1(static_cast<uint8_t>(m_integer));
    case VT_BOOL:
        return Variant::FromBool(m_integer != 0);
    case VT_R4:
    case VT_R8:
        return Variant::FromR8(m_real);
    case kDateType:
        return Variant::FromString(ToText(*this));
    case VT_BSTR:
        return Variant::FromString(m_text);
    case VT_DISPATCH:
        return Variant::FromDispatch(m_object);
    case VT_ERROR:
        return Variant::FromError(static_cast<HRESULT>(m_integer));
    case VT_ARRAY | VT_VARIANT: {
        std::vector<Variant> elements;
        if (m_array && depth < kMaxArrayDepth) {
            elements.reserve(std::min(m_array->elements.size(), *elementsLeft));
            for (const ScriptValue& element : m_array->elements) {
                if (*elementsLeft == 0)
                    break;
                --*elementsLeft;
                elements.push_back(element.ToVariantWithin(depth + 1, elementsLeft));
            }
        }
        const uint16_t dimensions = m_array ? static_cast<uint16_t>(m_array->bounds.size()) : 1;
        return Variant::FromTypedArray(VT_VARIANT, std::move(elements), dimensions);
    }
    default:
        return Variant::FromI8(m_integer);
    }
}

} // namespace orvia::vbscript
