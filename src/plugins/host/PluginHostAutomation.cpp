// The plug-in list as automation reaches it: positions in load order (the
// list itself runs newest first), look-ups by ProgID or title without
// regard to letter case.

#include "plugins/host/PluginHost.h"

#include "plugins/host/OrviaPlugin.h"

namespace orvia::plugins {

automation::IAutomationPlugin* CPluginHost::At(size_t position) const
{
    if (position >= m_plugins.size())
        return nullptr;
    // The list's head is the plug-in loaded last: position p is the
    // (count - 1 - p)th from the head.
    size_t fromHead = m_plugins.size() - 1 - position;
    COrviaPlugin* plugin = GetNextPlugin(nullptr);
    while (plugin && fromHead-- > 0)
        plugin = GetNextPlugin(plugin);
    return plugin;
}

automation::IAutomationPlugin* CPluginHost::FindByProgID(const QString& name) const
{
    for (COrviaPlugin* plugin = GetNextPlugin(nullptr); plugin; plugin = GetNextPlugin(plugin)) {
        if (plugin->GetProgID().compare(name, Qt::CaseInsensitive) == 0)
            return plugin;
    }
    return nullptr;
}

automation::IAutomationPlugin* CPluginHost::FindByTitle(const QString& name) const
{
    for (COrviaPlugin* plugin = GetNextPlugin(nullptr); plugin; plugin = GetNextPlugin(plugin)) {
        if (plugin->GetTitle().compare(name, Qt::CaseInsensitive) == 0)
            return plugin;
    }
    return nullptr;
}

automation::IAutomationPlugin* CPluginHost::InInitialization() const
{
    return m_initializing;
}

} // namespace orvia::plugins
