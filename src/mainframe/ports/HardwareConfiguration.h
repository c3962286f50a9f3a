#pragma once

// IHardwareConfiguration: the modal "Hardware Configuration" property sheet
// of the frame buffers, as the main frame's ConfigureHardware opens it. The
// sheet's subsystem installs it as a service; without one there is no
// sheet to open.
//
// Implemented by: CHardwareConfigurationSheet (src/ui/eventdialogs/), which the
// application installs with the main window

#include "platform/services/ServiceSlot.h"

#include <cstdint>

namespace orvia {

class IHardwareConfiguration
{
public:
    virtual ~IHardwareConfiguration() = default;
    // Runs the sheet until it closes; its result code (S_OK when it ran).
    virtual int32_t Run(int32_t options) = 0;
};

} // namespace orvia
