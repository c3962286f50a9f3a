#pragma once

// IRendererConfiguration: the renderer boards' configuration (the deck ports,
// GPIs and time-code mode kept under "Zarn Config") as a user profile moves
// it: a stored profile holds it as it stands, and a loaded profile's
// configuration takes over the running boards. The device-control
// subsystem implements it and installs it as a service; without one there
// are no renderer boards to configure.
//
// Implemented by: the clip devices (src/devices/ClipDeviceSet.h), over the
// Zarn renderer boards' device

namespace orvia {

class IRendererConfiguration
{
public:
    virtual ~IRendererConfiguration() = default;
    // Writes the running configuration into the settings.
    virtual void StoreConfiguration() = 0;
    // Reads the configuration from the settings again and applies it to the boards.
    virtual void ReloadConfiguration() = 0;
};

} // namespace orvia
