// The root object's plug-in members: the collection of loaded plug-ins (or
// one of them by name) and the menu items a plug-in registers while its
// OnInitialize runs.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/PluginsProxy.h"
#include "automation/ports/PluginList.h"

namespace orvia::automation {

CDispatchObject* COrviaObject::Plugins(const Variant& name)
{
    return RunMember(this, "COrviaObject::Plugins", EntryLine("COrviaObject::Plugins", this),
                     [&]() -> CDispatchObject* {
                         Variant plain;
                         name.CopyDeref(&plain);
                         auto* collection = new CPluginsProxy;
                         if (plain.Type() != VT_BSTR)
                             return collection;
                         CDispatchObject* plugin = collection->Plugin(plain.String());
                         collection->Release();
                         return plugin;
                     });
}

int32_t COrviaObject::RegisterMenuItem(const QString& name, const QString& context, const QString& method)
{
    return RunMember(this, "COrviaObject::RegisterMenuItem",
                     EntryLine("COrviaObject::RegisterMenuItem", this,
                               QStringLiteral(",name=\"") + name + QStringLiteral("\",context=\"") + context
                                   + QStringLiteral("\",method=\"") + method + QStringLiteral("\"")),
                     [&] {
                         IPluginList* plugins = PluginList();
                         // Only a plug-in's OnInitialize registers menu items.
                         if (!plugins || !plugins->InInitialization())
                             return 0;
                         return plugins->RegisterMenuItem(name, context, method) ? 0 : -1;
                     });
}

} // namespace orvia::automation
