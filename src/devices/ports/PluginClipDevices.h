#pragma once

// IPluginClipDevices: the clip devices the loaded plug-ins serve, by the
// plug-in's title, for the registry's lookup of a clip's device after the
// fixed devices. A service; without it no plug-in serves a clip device.
//
// Implemented by: plugins/clipdevice/PluginClipDeviceList.h, installed at start-up

#include <string>
#include <vector>

namespace orvia::devices {

class CAllHardware;

class IPluginClipDevices
{
public:
    virtual ~IPluginClipDevices() = default;
    // Whether a plug-in titled `title` is loaded.
    virtual bool HasPlugin(const std::string& title) const = 0;
    // Its clip device; null when it serves none (or is not loaded).
    virtual CAllHardware* FindClipDevice(const std::string& title) const = 0;
    // The titles of the plug-ins that serve a clip device, in load order.
    virtual std::vector<std::string> ClipDeviceTitles() const = 0;
};

} // namespace orvia::devices
