#include "plugins/host/RootObjectBridge.h"

#include "platform/dispatch/DispatchObject.h"
#include "plugins/host/ObjectBridge.h"
#include "plugins/host/PluginHost.h"

#include <cstring>

namespace orvia::plugins {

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
    return CObjectBridge::LookUp(*bridge->m_root, name, id);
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
    return CObjectBridge::Call(*bridge->m_root, id, args, count, result, bridge->m_lastText);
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
