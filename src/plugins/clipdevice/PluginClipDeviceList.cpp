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

} // namespace orvia::plugins
