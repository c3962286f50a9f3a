#pragma once

// ApplyVLSettings: what the configuration dialog's OK does with its values:
// they are written to the "VLemulation" key, and the connections take them
// (restarting only what changed, CVLPortManager::Apply). When a serial port
// was asked for and could not be opened, the operator is told in a box
// titled "Cannot initialize port!" with the port's error text; the settings
// are kept either way.
//
// Answers 0 when "SerialPort" (or an out-of-range machine code) cannot be
// written, else 1. The main frame's own values ("Xmit Pro Events",
// "Synchronous Telnet", "VL ORDER") are written by its caller.

#include <cstdint>

class CRegistryStore;
class CVLPortManager;
struct RemoteSettings;

int32_t ApplyVLSettings(const RemoteSettings& values, CRegistryStore& store, CVLPortManager& ports);
