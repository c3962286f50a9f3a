#pragma once

// CRootObjectBridge: the program's root object as a plug-in sees it through
// the plug-in interface: names resolve to the root object's members and
// calls go to it, with the arguments turned into the program's values and a
// result of a kind the interface carries (integers, booleans, errors; a text
// result stays valid until the next call). "RegisterMenuItem" (item text,
// location, method name) registers a menu command for the plug-in whose
// initialisation runs, through the host.

#include "plugins/abi/OrviaPluginAbi.h"

#include <string>

namespace orvia {
class CDispatchObject;
}

namespace orvia::plugins {

class CPluginHost;

class CRootObjectBridge
{
public:
    static constexpr int32_t kRegisterMenuItemId = 0x7F000001;

    CRootObjectBridge(CPluginHost& host, CDispatchObject* root);
    OrviaObject* Object() { return &m_object; }

private:
    static int32_t GetId(void* self, const char* name, int32_t* id);
    static int32_t Invoke(void* self, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result);
    static void Release(void* self);
    int32_t RegisterMenuItem(const OrviaValue* args, int32_t count, OrviaValue* result);

    CPluginHost& m_host;
    CDispatchObject* m_root;
    OrviaObject m_object;
    std::string m_lastText;
};

} // namespace orvia::plugins
