#pragma once

// OpenLinuxGpiDevice: the generic GPI device on the input that a path
// names: a terminal is a serial port whose modem lines are the pins
// (ModemLineGpiHardware), anything else must be an input-event device
// whose keys are the pins (EvdevGpiHardware).

#include "events/gpi/GpiInputDevice.h"

#include <memory>
#include <string>

namespace orvia::events {

// Null with `error` set when the path cannot be opened or is neither kind.
std::unique_ptr<IGpiInputDevice> OpenLinuxGpiDevice(const std::string& path, std::string& error);

} // namespace orvia::events
