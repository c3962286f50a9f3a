#pragma once

// CPluginHostOutputs: the plug-in host's answers to the output back-ends
// (IOutputPlugins): its loaded plug-ins found by folder and by title, each
// named by its identity. The application makes it beside the host and
// installs it; it withdraws it before the host unloads its plug-ins.

#include "output/ports/OutputPlugins.h"

namespace orvia::plugins {

class CPluginHost;

class CPluginHostOutputs : public IOutputPlugins
{
public:
    explicit CPluginHostOutputs(const CPluginHost& host) : m_host(host) {}

    OutputPluginIdentity FindPluginByFolder(const QString& folder) const override;
    OutputPluginIdentity FindPluginByTitle(const QString& title) const override;
    bool CallPlugin(const OutputPluginIdentity& plugin, const QString& method, const std::vector<Variant>& arguments,
                    int32_t* answer) const override;
    int32_t LoadAudio(const OutputPluginIdentity& plugin, const OutputAudioBlock& block) const override;

private:
    const CPluginHost& m_host;
};

} // namespace orvia::plugins
