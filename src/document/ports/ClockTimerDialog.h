#pragma once

// IClockTimerDialog: the clock/timer dialog that the canvas view holds (the
// timers the operator runs by hand). Its timer slots travel with the
// message: they are kept in the scene's named properties before a message
// is stored and taken back from them once a message is read. Erasing every
// output refreshes it. The view installs it as a service while the dialog
// exists; without one there are no slots to keep.
//
// Implemented by: the clock/timer dialog, not built yet

#include "platform/services/ServiceSlot.h"

class CSceneGraph;

namespace orvia {

class IClockTimerDialog
{
public:
    virtual ~IClockTimerDialog() = default;
    virtual void SaveTimerSlots(CSceneGraph* scene) = 0;
    virtual void RestoreTimerSlots(CSceneGraph* scene) = 0;
    virtual void Refresh() = 0;
};

} // namespace orvia
