#pragma once

// Monitor: the monitor a display output drives, as the windowing system
// last described it (its desktop rectangle, work area, flags and ids).
// Refresh reads the description again, after a mode change for instance.

#include "output/displays/DisplayBackend.h"

namespace orvia::Output {

class Monitor
{
public:
    explicit Monitor(MonitorInfo info) : m_info(std::move(info)) {}

    // The description of the monitor on the same display output now; false
    // (the old one kept) when that output drives no monitor any more.
    bool Refresh(IDisplayBackend& backend);
    const MonitorInfo& GetInfo() const { return m_info; }
    const std::string& GetDeviceId() const { return m_info.deviceId; }
    const std::string& GetDeviceName() const { return m_info.deviceName; }
    QRect GetMonitorRect() const { return m_info.monitorRect; }
    QRect GetWorkRect() const { return m_info.workRect; }

private:
    MonitorInfo m_info;
};

} // namespace orvia::Output
