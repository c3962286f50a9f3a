#pragma once

// IGpiPauses: the GPI inputs that hold a play at a pause. The GPI subsystem
// implements it and installs it as a service. Without one no GPI is wired:
// a GPI pause waits until it is released or the play is cancelled, and a
// GPI action pause ends at once.
//
// Implemented by: CGpiServices (src/app/GpiServices.h), over the GPI manager

#include "platform/services/ServiceSlot.h"

#include <cstdint>

namespace orvia {

class IGpiPauses
{
public:
    virtual ~IGpiPauses() = default;
    // The pin of the 1-based GPI is assigned to an action (squeezeback or a
    // clock/timer action) rather than to a pause.
    virtual bool IsActionPin(int32_t gpi) const = 0;
    // Reads the pin of a GPI action.
    virtual void ReadPin(int32_t gpi) = 0;
    // Arms the pause of the GPI (its event reset); false when it has no pin.
    virtual bool ArmPause(int32_t gpi) = 0;
    // The armed pause's GPI has fired.
    virtual bool IsPauseSignalled(int32_t gpi) const = 0;
};

} // namespace orvia
