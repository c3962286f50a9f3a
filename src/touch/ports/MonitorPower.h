#pragma once

// IMonitorPower: switching the touch monitor's display on and off, for the
// "DisableMonitor" setting ("Preferences"): with it on, the program turns
// every connected display on at start (the desktop extended over them) and,
// when the touch layer goes, turns off the first display that does not
// stand at the desktop's origin, so that the mouse cannot get lost on a
// monitor nobody looks at once the program has ended.
//
// Implemented by: the application (src/app/, over the X server's RandR
// extension). Installed as a service; without one nothing is switched.

namespace orvia::touch {

class IMonitorPower
{
public:
    virtual ~IMonitorPower() = default;
    // Every connected display on, beside the others; false when nothing
    // could be switched.
    virtual bool ExtendDesktop() = 0;
    // The first active display away from the desktop's origin off; false
    // when there is none or it could not be switched.
    virtual bool DisableSecondary() = 0;
};

} // namespace orvia::touch
