#include "devices/DeviceRegistry.h"

#include "devices/DeviceNames.h"
#include "devices/ports/PluginClipDevices.h"
#include "platform/services/ServiceSlot.h"

namespace orvia::devices {

namespace {

bool (*const kNameTests[])(const std::string&) = {
    IsZarnDevice, IsClipServerDevice, IsBoardPlayerDevice, IsAudioHardwareDevice,
};

} // namespace

void CDeviceRegistry::SetDevice(DeviceKind kind, CAllHardware* device)
{
    m_devices[static_cast<size_t>(kind)] = device;
}

CAllHardware* CDeviceRegistry::GetDevice(DeviceKind kind) const
{
    return m_devices[static_cast<size_t>(kind)];
}

CAllHardware* CDeviceRegistry::FindDevice(const std::string& name) const
{
    size_t kind = 0;
    for (auto* test : kNameTests) {
        if (test(name))
            return m_devices[kind];
        ++kind;
    }
    if (name == kEmbeddedAudioDeviceName)
        return GetDevice(DeviceKind::EmbeddedAudio);
    // A loaded plug-in of that title is the device: the clip device it
    // serves, none when it serves none.
    if (const IPluginClipDevices* plugins = Service<IPluginClipDevices>()) {
        if (plugins->HasPlugin(name))
            return plugins->FindClipDevice(name);
    }
    return GetDevice(DeviceKind::Zarn);
}

std::vector<std::string> CDeviceRegistry::PluginDeviceTitles() const
{
    const IPluginClipDevices* plugins = Service<IPluginClipDevices>();
    return plugins ? plugins->ClipDeviceTitles() : std::vector<std::string>{};
}

} // namespace orvia::devices
