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

bool CPluginHostOutputs::CallPlugin(const OutputPluginIdentity& plugin, const QString& method,
                                    const std::vector<Variant>& arguments, int32_t* answer) const
{
    COrviaPlugin* found = plugin.IsNull() ? nullptr : m_host.FindPluginByProgID(plugin.progId);
    int32_t result = 0;
    const bool taken = found && found->CallForAnswer(method, arguments, &result);
    if (answer)
        *answer = taken ? result : 0;
    return taken;
}

int32_t CPluginHostOutputs::LoadAudio(const OutputPluginIdentity& plugin, const OutputAudioBlock& block) const
{
    COrviaPlugin* found = plugin.IsNull() ? nullptr : m_host.FindPluginByProgID(plugin.progId);
    return found ? found->LoadAudio(block) : E_NOTIMPL;
}

} // namespace orvia::plugins
