#pragma once

// CPluginClipDeviceList: the clip devices of the host's connected plug-ins,
// by plug-in title, as the clip-device registry looks them up after its
// fixed devices.

#include "devices/ports/PluginClipDevices.h"

namespace orvia::plugins {

class CPluginHost;

class CPluginClipDeviceList final : public devices::IPluginClipDevices
{
public:
    explicit CPluginClipDeviceList(const CPluginHost& host) : m_host(host) {}

    bool HasPlugin(const std::string& title) const override;
    devices::CAllHardware* FindClipDevice(const std::string& title) const override;
    std::vector<std::string> ClipDeviceTitles() const override;

private:
    const CPluginHost& m_host;
};

} // namespace orvia::plugins
