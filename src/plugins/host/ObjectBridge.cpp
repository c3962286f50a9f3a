#include "plugins/host/ObjectBridge.h"

#include "platform/dispatch/DispatchObject.h"

#include <deque>
#include <vector>

namespace orvia::plugins {

namespace {

Variant BridgedIntegerArray(const OrviaValue& value)
{
    std::vector<Variant> elements;
    for (int32_t i = 0; value.elements && i < value.count; ++i)
        elements.push_back(Variant::FromI4(value.elements[i]));
    return Variant::FromTypedArray(VT_I4, std::move(elements));
}

// `referenced` keeps what a by-reference argument points at for the call.
Variant ToVariant(const OrviaValue& value, std::deque<Variant>& referenced)
{
    switch (value.type) {
    case ORVIA_VT_BYREF_ARRAY_I4:
        referenced.push_back(BridgedIntegerArray(value));
        return Variant::FromTypedByRef(&referenced.back());
    case ORVIA_VT_I4:
        return Variant::FromI4(value.integer);
    case ORVIA_VT_BOOL:
        return Variant::FromBool(value.integer != 0);
    case ORVIA_VT_ERROR:
        return Variant::FromError(value.integer);
    case ORVIA_VT_BSTR:
        return Variant::FromString(value.text ? QString::fromUtf8(value.text) : QString());
    case ORVIA_VT_ARRAY_I4:
        return BridgedIntegerArray(value);
    default:
        return Variant();
    }
}

void SetResult(const Variant& answer, OrviaValue* result, std::string& text)
{
    *result = OrviaValue{};
    if (answer.BaseType() == VT_BSTR) {
        text = answer.String().toStdString();
        result->type = ORVIA_VT_BSTR;
        result->text = text.c_str();
    } else if (answer.BaseType() == VT_BOOL) {
        result->type = ORVIA_VT_BOOL;
        result->integer = answer.Bool() ? -1 : 0;
    } else {
        int32_t integer = 0;
        if (answer.ChangeTypeToI4(&integer) >= 0) {
            result->type = ORVIA_VT_I4;
            result->integer = integer;
        }
    }
}

} // namespace

CObjectBridge::CObjectBridge(CDispatchObject* object) : m_target(object), m_object{this, &GetId, &Invoke, &Release}
{
    if (m_target)
        m_target->AddRef();
}

CObjectBridge::~CObjectBridge()
{
    if (m_target)
        m_target->Release();
}

int32_t CObjectBridge::LookUp(CDispatchObject& object, const char* name, int32_t* id)
{
    std::vector<DISPID> ids;
    const HRESULT hr = object.GetIDsOfNames({QString::fromUtf8(name)}, &ids);
    *id = ids.empty() ? -1 : ids.front();
    return hr;
}

int32_t CObjectBridge::Call(CDispatchObject& object, int32_t id, const OrviaValue* args, int32_t count,
                            OrviaValue* result, std::string& text)
{
    std::deque<Variant> referenced;
    std::vector<Variant> arguments;
    for (int32_t i = 0; i < count; ++i)
        arguments.push_back(ToVariant(args[i], referenced));
    Variant answer;
    // A method, or the value of a property.
    const HRESULT hr = object.Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(arguments), &answer);
    if (result)
        SetResult(answer, result, text);
    return hr;
}

int32_t CObjectBridge::GetId(void* self, const char* name, int32_t* id)
{
    auto* bridge = static_cast<CObjectBridge*>(self);
    if (!name || !id)
        return ORVIA_E_UNKNOWNNAME;
    if (!bridge->m_target) {
        *id = -1;
        return ORVIA_E_UNKNOWNNAME;
    }
    return LookUp(*bridge->m_target, name, id);
}

int32_t CObjectBridge::Invoke(void* self, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result)
{
    auto* bridge = static_cast<CObjectBridge*>(self);
    if (count < 0 || (count > 0 && !args) || !bridge->m_target)
        return ORVIA_E_FAIL;
    std::deque<Variant> referenced;
    std::vector<Variant> arguments;
    for (int32_t i = 0; i < count; ++i)
        arguments.push_back(ToVariant(args[i], referenced));
    // A property given one value is set to it; anything else is a method
    // call or a property's read.
    uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    const DispatchMember* member = bridge->m_target->DispatchMap().FindId(id);
    if (member && count == 1
        && (member->kind == DispatchMemberKind::Property || member->kind == DispatchMemberKind::PropertyPut))
        flags = DISPATCH_PROPERTYPUT;
    Variant answer;
    const HRESULT hr = bridge->m_target->Invoke(id, flags, std::move(arguments), &answer);
    CDispatchObject* answered = answer.BaseType() == VT_DISPATCH && !answer.IsArray() ? DispatchOf(answer) : nullptr;
    if (answered) {
        // The answer's reference is ours: the lending bridge takes one of its own.
        bridge->m_lent.push_back(std::make_unique<CObjectBridge>(answered));
        answered->Release();
    }
    if (!result)
        return hr;
    if (answered) {
        *result = OrviaValue{};
        result->type = ORVIA_VT_DISPATCH;
        result->object = bridge->m_lent.back()->Object();
    } else {
        SetResult(answer, result, bridge->m_lastText);
    }
    return hr;
}

void CObjectBridge::Release(void* self)
{
    // Borrowed for the call: the call's arguments let go of it.
    (void)self;
}

} // namespace orvia::plugins
