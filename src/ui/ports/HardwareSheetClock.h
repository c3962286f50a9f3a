#pragma once

// IHardwareConfigurationSheet: the hardware-configuration sheet as the
// playlist clock reaches it: while the sheet is open it is handed the time
// of day ten times a second as "%02d:%02d:%02d:%02d" (hours, minutes,
// seconds, frames) and shows it in its time field while its time-code page
// is the active one.
//
// A service of the hardware-configuration subsystem; without it (not built
// yet) no sheet is open and the clock hands it nothing.
//
// Implemented by: CHardwareConfigurationSheet (src/ui/eventdialogs/), installed
// with the main window

#include <QString>

namespace orvia::ui {

class IHardwareConfigurationSheet
{
public:
    virtual ~IHardwareConfigurationSheet() = default;
    virtual bool IsOpen() = 0;
    virtual void ShowTimeCode(const QString& text) = 0;
};

} // namespace orvia::ui
