#pragma once

// INetworkTransitionSettings: the network settings dialog of command
// ID_NETWORK_SETTINGS "Network Settings for Conditional Transitions", which edits
// the ports and peers network transitions use between machines.
//
// A service of the network transitions; without it there is no dialog and
// the command does nothing.
//
// Implemented by: orvia::ui::CNetworkSettingsCommand (src/ui/transitiondialogs/NetworkSettingsCommand.h)

namespace orvia::ui {

class INetworkTransitionSettings
{
public:
    virtual ~INetworkTransitionSettings() = default;
    // Runs the network settings dialog modally.
    virtual void RunNetworkSettings() = 0;
};

} // namespace orvia::ui
