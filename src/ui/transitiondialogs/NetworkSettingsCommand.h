#pragma once

// CNetworkSettingsCommand: the main window's "&Network Settings"
// command (ID_NETWORK_SETTINGS) as a service: it runs the "Configure
// Network" dialog modally over the active window. Unattended (headless,
// the modal-dialog suppressor) nothing is shown and nothing changes.

#include "ui/ports/NetworkTransitionSettings.h"

namespace orvia::ui {

class CNetworkSettingsCommand final : public INetworkTransitionSettings
{
public:
    void RunNetworkSettings() override;
};

} // namespace orvia::ui
