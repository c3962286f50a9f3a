#include "plugins/host/RootObjectBridge.h"

#include "platform/dispatch/DispatchObject.h"
#include "plugins/host/PluginHost.h"

#include <cstring>
#include <vector>

namespace orvia::plugins {

namespace {

Variant ToVariant(const OrviaValue& value)
{
    switch (value.type) {
    case ORVIA_VT_I4:
        return Variant::FromI4(value.integer);
    case ORVIA_VT_BOOL:
        return Variant::FromBool(value.integer != 0);
    case ORVIA_VT_ERROR:
        return Variant::FromError(value.integer);
    case ORVIA_VT_BSTR:
        return Variant::FromString(value.text ? QString::fromUtf8(value.text) : QString());
    case ORVIA_VT_ARRAY_I4: {
        std::vector<Variant> elements;
        for (int32_t i = 0; value.elements && i < value.count; ++i)
            elements.push_back(Variant::FromI4(value.elements[i]));
        return Variant::FromTypedArray(VT_I4, std::move(elements));
    }
    default:
        return Variant();
    }
}

} // namespace

CRootObjectBridge::CRootObjectBridge(CPluginHost& host, CDispatchObject* root)
    : m_host(host), m_root(root), m_object{this, &GetId, &Invoke, &Release}
{
}

int32_t CRootObjectBridge::GetId(void* self, const char* name, int32_t* id)
{
    auto* bridge = static_cast<CRootObjectBridge*>(self);
    if (!name || !id)
        return ORVIA_E_UNKNOWNNAME;
    if (std::strcmp(name, "RegisterMenuItem") == 0) {
        *id = kRegisterMenuItemId;
        return ORVIA_S_OK;
    }
    if (!bridge->m_root)
        return ORVIA_E_UNKNOWNNAME;
    std::vector<DISPID> ids;
    const HRESULT hr = bridge->m_root->GetIDsOfNames({QString::fromUtf8(name)}, &ids);
    *id = ids.empty() ? -1 : ids.front();
    return hr;
}

int32_t CRootObjectBridge::Invoke(void* self, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result)
{
    auto* bridge = static_cast<CRootObjectBridge*>(self);
    if (count < 0 || (count > 0 && !args))
        return ORVIA_E_FAIL;
    if (id == kRegisterMenuItemId)
        return bridge->RegisterMenuItem(args, count, result);
    if (!bridge->m_root)
        return ORVIA_E_FAIL;
    std::vector<Variant> arguments;
    for (int32_t i = 0; i < count; ++i)
        arguments.push_back(ToVariant(args[i]));
    Variant answer;
    const HRESULT hr = bridge->m_root->Invoke(id, DISPATCH_METHOD, std::move(arguments), &answer);
    if (result) {
        *result = OrviaValue{};
        if (answer.BaseType() == VT_BSTR) {
            bridge->m_lastText = answer.String().toStdString();
            result->type = ORVIA_VT_BSTR;
            result->text = bridge->m_lastText.c_str();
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
    return hr;
}

void CRootObjectBridge::Release(void* self) { (void)self; }

int32_t CRootObjectBridge::RegisterMenuItem(const OrviaValue* args, int32_t count, OrviaValue* result)
{
    if (count != 3)
        return ORVIA_E_FAIL;
    for (int32_t i = 0; i < count; ++i) {
        if (args[i].type != ORVIA_VT_BSTR || !args[i].text)
            return ORVIA_E_FAIL;
    }
    const bool done = m_host.RegisterMenuItem(QString::fromUtf8(args[0].text), QString::fromUtf8(args[1].text),
                                              QString::fromUtf8(args[2].text));
    if (result) {
        *result = OrviaValue{};
        result->type = ORVIA_VT_BOOL;
        result->integer = done ? -1 : 0;
    }
    return ORVIA_S_OK;
}

} // namespace orvia::plugins
