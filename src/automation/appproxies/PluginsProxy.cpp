#include "automation/appproxies/PluginsProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/PluginProxy.h"
#include "automation/ports/PluginList.h"

namespace orvia::automation {

namespace {

using Plugins = CPluginsProxy;

CDispatchMap MakePluginsMap()
{
    CDispatchMap map;
    AddMethod<Plugins>(map, "Count", {}, VT_I4, [](Plugins& p, DispatchCall&) { return Variant::FromI4(p.Count()); });
    AddMethod<Plugins>(map, "Plugin", {VT_BSTR}, VT_DISPATCH,
                       [](Plugins& p, DispatchCall& c) { return DispatchValue(p.Plugin(c.Text(0))); });
    AddMethod<Plugins>(map, "PluginByTitle", {VT_BSTR}, VT_DISPATCH,
                       [](Plugins& p, DispatchCall& c) { return DispatchValue(p.PluginByTitle(c.Text(0))); });
    return map;
}

bool PluginNameIsPosition(const QString& name)
{
    for (const QChar character : name.trimmed()) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return false;
    }
    return true;
}

CDispatchObject* NewPluginProxy(IAutomationPlugin* plugin)
{
    return plugin ? new CPluginProxy(plugin) : nullptr;
}

} // namespace

const CDispatchMap& CPluginsProxy::Map()
{
    static const CDispatchMap map = MakePluginsMap();
    return map;
}

int32_t CPluginsProxy::Count()
{
    return RunMember(this, "CPluginsProxy::Count", EntryLine("CPluginsProxy::Count", this), [] {
        const IPluginList* plugins = PluginList();
        return plugins ? static_cast<int32_t>(plugins->Count()) : 0;
    });
}

CDispatchObject* CPluginsProxy::Plugin(const QString& name)
{
    return RunMember(this, "CPluginsProxy::Plugin",
                     EntryLine("CPluginsProxy::Plugin", this, QStringLiteral(",name=\"") + name + QStringLiteral("\"")),
                     [&]() -> CDispatchObject* {
                         const IPluginList* plugins = PluginList();
                         if (!plugins)
                             return nullptr;
                         if (!PluginNameIsPosition(name))
                             return NewPluginProxy(plugins->FindByProgID(name));
                         // All digits (or nothing): a position, from 0 in load order.
                         bool ok = false;
                         const qulonglong position = name.trimmed().isEmpty() ? 0 : name.trimmed().toULongLong(&ok);
                         if (!name.trimmed().isEmpty() && !ok)
                             return nullptr;
                         return position < plugins->Count() ? NewPluginProxy(plugins->At(position)) : nullptr;
                     });
}

CDispatchObject* CPluginsProxy::PluginByTitle(const QString& name)
{
    // Its catch line names the member above, as the plug-in collection always has.
    return RunMember(this, "CPluginsProxy::Plugin",
                     EntryLine("CPluginsProxy::PluginByTitle", this,
                               QStringLiteral(",name=\"") + name + QStringLiteral("\"")),
                     [&]() -> CDispatchObject* {
                         const IPluginList* plugins = PluginList();
                         return plugins ? NewPluginProxy(plugins->FindByTitle(name)) : nullptr;
                     });
}

} // namespace orvia::automation
