#pragma once

// CXRandrMonitorPower: the touch monitor's display switched on and off
// through the X server's RandR extension (touch/ports/MonitorPower.h). Each
// call opens a connection of its own to the display the program runs on;
// without an X display (Wayland, no display) nothing is switched and the
// calls answer false.

#include "touch/ports/MonitorPower.h"

class CXRandrMonitorPower final : public orvia::touch::IMonitorPower
{
public:
    bool ExtendDesktop() override;
    bool DisableSecondary() override;
};
