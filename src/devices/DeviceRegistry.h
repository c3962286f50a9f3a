#pragma once

// CDeviceRegistry: the program's clip devices by display name. Each fixed
// device is registered by the part that owns it; FindDevice compares a name
// with the fixed names in their order (Zarn, clip server, board clip
// player, audio, embedded audio), then with the titles of the loaded
// plug-ins (the clip device that plug-in serves, ports/PluginClipDevices.h),
// and otherwise answers the Zarn device: a name that matches
// nothing falls back to the renderer board's decks.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace orvia::devices {

class CAllHardware;

enum class DeviceKind : size_t
{
    Zarn,
    ClipServer,
    BoardPlayer,
    Audio,
    EmbeddedAudio,
    Count
};

class CDeviceRegistry
{
public:
    void SetDevice(DeviceKind kind, CAllHardware* device);
    CAllHardware* GetDevice(DeviceKind kind) const;
    // Null only for a plug-in without a clip device, or when the device the
    // name gives is not registered.
    CAllHardware* FindDevice(const std::string& name) const;
    // The titles of the loaded plug-ins that serve a clip device, in load
    // order; FindDevice finds each one's device.
    std::vector<std::string> PluginDeviceTitles() const;

private:
    std::array<CAllHardware*, static_cast<size_t>(DeviceKind::Count)> m_devices{};
};

} // namespace orvia::devices
