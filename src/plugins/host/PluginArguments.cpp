#include "plugins/host/PluginArguments.h"

#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"

#include <cstring>

namespace orvia::plugins {

OrviaValue& PluginArguments::Add(uint16_t type)
{
    OrviaValue value{};
    value.type = type;
    m_values.push_back(value);
    return m_values.back();
}

PluginArguments& PluginArguments::Integer(int32_t value)
{
    Add(ORVIA_VT_I4).integer = value;
    return *this;
}

PluginArguments& PluginArguments::Text(const QString& text)
{
    m_texts.push_back(text.toStdString());
    Add(ORVIA_VT_BSTR).text = m_texts.back().c_str();
    return *this;
}

PluginArguments& PluginArguments::Object(OrviaObject* object)
{
    Add(ORVIA_VT_DISPATCH).object = object;
    return *this;
}

PluginArguments& PluginArguments::Empty()
{
    Add(ORVIA_VT_EMPTY);
    return *this;
}

PluginArguments& PluginArguments::IntegerArray(std::vector<int32_t> values)
{
    m_arrays.push_back(std::move(values));
    OrviaValue& value = Add(ORVIA_VT_ARRAY_I4);
    value.elements = m_arrays.back().data();
    value.count = static_cast<int32_t>(m_arrays.back().size());
    return *this;
}

PluginArguments& PluginArguments::Boolean(bool value)
{
    Add(ORVIA_VT_BOOL).integer = value ? -1 : 0;
    return *this;
}

PluginArguments& PluginArguments::Float(float value)
{
    int32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    Add(ORVIA_VT_R4).integer = bits;
    return *this;
}

PluginArguments& PluginArguments::SampleBlock(const int16_t* samples, int32_t count)
{
    OrviaValue& value = Add(ORVIA_VT_BYREF_ARRAY_I2);
    // The interface's element pointer carries the samples' address unchanged.
    value.elements = reinterpret_cast<const int32_t*>(samples);
    value.count = samples ? count : 0;
    return *this;
}

PluginArguments& PluginArguments::ByReference()
{
    m_references.push_back(0);
    Add(ORVIA_VT_BYREF_I4).reference = &m_references.back();
    return *this;
}

PluginArguments& PluginArguments::Value(const Variant& value)
{
    if (Variant* target = value.IsByRef() && !value.IsArray() ? value.ByRef() : nullptr) {
        if (target->Type() == VT_I4) {
            ByReference();
            m_references.back() = static_cast<int32_t>(target->Int64());
            m_writeBacks.emplace_back(target, m_references.size() - 1);
            return *this;
        }
        return Value(*target);
    }
    switch (value.BaseType()) {
    case VT_EMPTY:
    case VT_NULL:
        return Empty();
    case VT_BOOL:
        Add(ORVIA_VT_BOOL).integer = value.Bool() ? -1 : 0;
        return *this;
    case VT_ERROR:
        Add(ORVIA_VT_ERROR).integer = value.Error();
        return *this;
    case VT_BSTR:
        return Text(value.String());
    case VT_UI4:
        Add(ORVIA_VT_UI4).integer = static_cast<int32_t>(value.UInt64());
        return *this;
    case VT_DISPATCH:
        if (!value.IsArray() && value.Dispatch()) {
            m_objects.push_back(std::make_unique<CObjectBridge>(static_cast<CDispatchObject*>(value.Dispatch())));
            return Object(m_objects.back()->Object());
        }
        return Empty();
    default:
        break;
    }
    if (value.IsArray() && (value.BaseType() == VT_I4 || value.BaseType() == VT_UI4)) {
        std::vector<int32_t> integers;
        for (const Variant& element : value.Array())
            integers.push_back(static_cast<int32_t>(element.Int64()));
        return IntegerArray(std::move(integers));
    }
    int32_t integer = 0;
    if (!value.IsArray() && value.ChangeTypeToI4(&integer) >= 0 && value.BaseType() != VT_R4
        && value.BaseType() != VT_R8)
        return Integer(integer);
    QString text;
    if (value.ChangeTypeToString(&text) >= 0)
        return Text(text);
    return Empty();
}

PluginArguments& PluginArguments::Values(const std::vector<Variant>& elements)
{
    auto nested = std::make_unique<PluginArguments>();
    for (const Variant& element : elements)
        nested->Value(element);
    m_nested.push_back(std::move(nested));
    OrviaValue& value = Add(ORVIA_VT_ARRAY_VARIANT);
    value.values = m_nested.back()->Data();
    value.count = m_nested.back()->Count();
    return *this;
}

void PluginArguments::WriteBack() const
{
    for (const auto& [target, which] : m_writeBacks)
        *target = Variant::FromI4(m_references[which]);
}

int32_t PluginArguments::Reference(size_t which) const
{
    return which < m_references.size() ? m_references[which] : 0;
}

} // namespace orvia::plugins
