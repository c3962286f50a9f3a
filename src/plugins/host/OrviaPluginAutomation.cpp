// A plug-in as a script reaches it through its automation object: a method
// called by name with one value, an object a method gives, its own instance
// as an automation object, and its texture source.

#include "plugins/host/OrviaPlugin.h"

#include "platform/dispatch/DispatchObject.h"

#include "plugins/host/GivenObjects.h"
#include "plugins/host/PluginObjectProxy.h"
#include "plugins/textures/PluginTextureSource.h"

namespace orvia::plugins {

void COrviaPlugin::Execute(const QString& method, const Variant& argument)
{
    PluginArguments arguments;
    arguments.Value(argument);
    // A plug-in without the method is not called; what its method raises
    // stays with the host's call.
    Execute(method, std::move(arguments));
}

bool COrviaPlugin::ExecuteWith(const QString& method, const std::vector<Variant>& arguments)
{
    PluginArguments values;
    for (const Variant& argument : arguments)
        values.Value(argument);
    return Execute(method, std::move(values));
}

bool COrviaPlugin::CallForAnswer(const QString& name, const std::vector<Variant>& arguments, int32_t* answer)
{
    PluginArguments values;
    for (const Variant& argument : arguments)
        values.Value(argument);
    const Reply reply = ExecuteMethod(name, values);
    const bool taken = !reply.refused && !reply.threw && reply.hr >= 0;
    if (answer)
        *answer = taken && reply.answered ? reply.result : 0;
    return taken;
}

CDispatchObject* COrviaPlugin::AutomationObject()
{
    if (!m_instance)
        return nullptr;
    return CPluginObjectProxy::ForClass(m_sharedInstance, m_library.get(), m_classId, m_givenObjects);
}

CDispatchObject* COrviaPlugin::GetObject(const QString& method)
{
    Reply reply = ExecuteMethod(method, PluginArguments());
    if (reply.refused || reply.threw || reply.hr < 0 || !reply.given || !m_givenObjects)
        return nullptr;
    return m_givenObjects->Bridge(std::move(reply.given), reply.givenClass);
}

CDispatchObject* COrviaPlugin::RootObject()
{
    if (m_root)
        m_root->AddRef();
    return m_root;
}

automation::IPluginTextureSource* COrviaPlugin::TextureSource()
{
    return m_textureSource.get();
}

} // namespace orvia::plugins
