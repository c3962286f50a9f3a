#include "plugins/host/PluginHostOutputs.h"

#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginHost.h"

namespace orvia::plugins {

namespace {

OutputPluginIdentity OutputIdentityOf(const COrviaPlugin* plugin)
{
    if (!plugin)
        return {};
    return {plugin->GetProgID(), plugin->GetTitle(), plugin->GetFileName()};
}

} // namespace

OutputPluginIdentity CPluginHostOutputs::FindPluginByFolder(const QString& folder) const
{
    // A folder named with a trailing separator is the same folder.
    QString bare = folder;
    while (bare.size() > 1 && bare.endsWith(QLatin1Char('/')))
        bare.chop(1);
    return OutputIdentityOf(m_host.FindPluginByFolder(bare));
}

OutputPluginIdentity CPluginHostOutputs::FindPluginByTitle(const QString& title) const
{
    return OutputIdentityOf(m_host.FindPluginByTitle(title));
}

} // namespace orvia::plugins
