#pragma once

// The registration of Orvia's automation server. The server is a D-Bus
// service on the user's session bus (bus name "Orvia.OrviaServer"): only
// processes of the same user reach it. Registering writes the service's
// activation file into the user's D-Bus service folder
// ($XDG_DATA_HOME/dbus-1/services, default ~/.local/share/dbus-1/services),
// so that a client's call starts "orvia -FORCESERVER"; unregistering removes
// it. Nothing is registered system-wide.

#include <cstdint>
#include <string>

namespace orvia {

inline constexpr const char* kAutomationBusName = "Orvia.OrviaServer";

// The activation file's path.
std::string AutomationServiceFile();
// The activation file's text for the program at `executable`.
std::string AutomationServiceText(const std::string& executable);

// 0 on success, else an HRESULT-style failure (0x80070000 | errno).
int32_t RegisterAutomationServer(const std::string& executable);
int32_t UnregisterAutomationServer();

} // namespace orvia
