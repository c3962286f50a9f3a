#pragma once

// CObjectBridge: one of the program's automation objects as a plug-in sees
// it through the plug-in interface, for an object argument of a call into a
// plug-in (borrowed for the call: the bridge lives as long as the call's
// arguments and holds a reference on the object meanwhile). Names resolve
// to the object's members; a call reaches a method or reads a property,
// with the arguments turned into the program's values and a result of a
// kind the interface carries (integers, booleans, errors; a text result
// stays valid until the next call). An object a member answers is lent to
// the plug-in in turn, through a bridge this one keeps until it goes; a
// property called with one argument is set to it. The root object's bridge
// (RootObjectBridge.h) makes its calls as Call does.

#include "plugins/abi/OrviaPluginAbi.h"

#include <deque>
#include <memory>
#include <string>

namespace orvia {
class CDispatchObject;
}

namespace orvia::plugins {

class CObjectBridge
{
public:
    explicit CObjectBridge(CDispatchObject* object);
    ~CObjectBridge();
    CObjectBridge(const CObjectBridge&) = delete;
    CObjectBridge& operator=(const CObjectBridge&) = delete;

    OrviaObject* Object() { return &m_object; }

    // The member id of `name` of `object`.
    static int32_t LookUp(CDispatchObject& object, const char* name, int32_t* id);
    // Calls member `id` of `object`; a text result is kept in `text`.
    static int32_t Call(CDispatchObject& object, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result,
                        std::string& text);

private:
    static int32_t GetId(void* self, const char* name, int32_t* id);
    static int32_t Invoke(void* self, int32_t id, const OrviaValue* args, int32_t count, OrviaValue* result);
    static void Release(void* self);

    CDispatchObject* m_target;
    OrviaObject m_object;
    std::string m_lastText;
    // The objects the target's members answered, lent on as long as this is.
    std::deque<std::unique_ptr<CObjectBridge>> m_lent;
};

} // namespace orvia::plugins
