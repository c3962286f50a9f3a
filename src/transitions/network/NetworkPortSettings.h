#pragma once

// NetworkPortSettings: the TCP ports network transitions listen on, kept
// in the "Preference" profile section: PORT 1 to PORT 4 (PORT 1 is also the
// port of a peer named without one), the SELF PORT this machine's queries
// to itself go to, and how many of PORT 1 to PORT 4 are listened on. The
// switch "ENABLE NETWORK TRANSITIONS" lives beside them.

#include <array>
#include <cstdint>

namespace orvia::transitions {

struct NetworkPortSettings
{
    static constexpr int32_t kPortCount = 4;
    static constexpr std::array<int32_t, kPortCount> kDefaultPorts = {48873, 48874, 48875, 48876};
    static constexpr int32_t kDefaultSelfPort = 48870;
    static constexpr int32_t kDefaultNumberOfPorts = 1;

    NetworkPortSettings() { SetDefaults(); }

    void SetDefaults();
    // Reads the six values from the profile, each with its default.
    void Load();
    void Save() const;
    // Number of ports 1 to 4, SELF PORT 1 to 65535, and each active port 1
    // to 65535 and unlike every earlier active one (SELF PORT is not compared).
    bool IsValid() const;
    // Both valid-looking alike: same number, SELF PORT and active ports.
    bool IsSameAs(const NetworkPortSettings& other) const;
    // PORT 1 (the port of a peer named without one).
    int32_t DefaultPort() const { return ports[0]; }

    std::array<int32_t, kPortCount> ports{};
    int32_t selfPort = kDefaultSelfPort;
    int32_t numberOfPorts = kDefaultNumberOfPorts;
};

// The switch: "ENABLE NETWORK TRANSITIONS" is not 0.
bool NetworkTransitionsEnabled();
void SetNetworkTransitionsEnabled(bool on);

} // namespace orvia::transitions
