#include "plugins/clipdevice/PluginClipDeviceList.h"

#include "plugins/clipdevice/PluginHardware.h"
#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginHost.h"

namespace orvia::plugins {

bool CPluginClipDeviceList::HasPlugin(const std::string& title) const
{
    return m_host.FindPluginByTitle(QString::fromStdString(title)) != nullptr;
}

devices::CAllHardware* CPluginClipDeviceList::FindClipDevice(const std::string& title) const
{
    const COrviaPlugin* plugin = m_host.FindPluginByTitle(QString::fromStdString(title));
    return plugin ? plugin->ClipDevice() : nullptr;
}

std::vector<std::string> CPluginClipDeviceList::ClipDeviceTitles() const
{
    std::vector<std::string> titles;
    for (const COrviaPlugin* plugin = m_host.GetNextPlugin(nullptr); plugin; plugin = m_host.GetNextPlugin(plugin)) {
        if (plugin->ClipDevice())
            titles.push_back(plugin->GetTitle().toStdString());
    }
    return titles;
}

} // namespace orvia::plugins
