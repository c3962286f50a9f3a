#pragma once

// IClockTimerDialog: the clock/timer dialog that the canvas view holds (the
// timers the operator runs by hand). Its timer slots travel with the
// message: they are kept in the scene's named properties before a message
// is stored and taken back from them once a message is read. Erasing every
// output refreshes it. It also runs the clock/timer actions: on one clock or
// timer, or on all of them with one time stamp, and those a key press is
// bound to (the main frame hands it the keys). Installed as a service;
// without one there are no slots to keep and no actions run.
//
// Implemented by: orvia::CClockTimerControl (src/ui/ClockTimerControl.h)

#include "platform/services/ServiceSlot.h"

#include <cstdint>

class CNode;
class CSceneGraph;

namespace orvia {

class IClockTimerDialog
{
public:
    virtual ~IClockTimerDialog() = default;
    virtual void SaveTimerSlots(CSceneGraph* scene) = 0;
    virtual void RestoreTimerSlots(CSceneGraph* scene) = 0;
    virtual void Refresh() = 0;

    // ---- actions (0 "Start" to 11 "Toggle Anim") ----
    // On the clock or timer of `node` (null: the dialog's selection, which
    // may be all of them); false when nothing was acted on.
    virtual bool PerformAction(int32_t action, CNode* node)
    {
        (void)action;
        (void)node;
        return false;
    }
    // On every clock and timer with one time stamp.
    virtual bool PerformActionOnAllTimers(int32_t action)
    {
        (void)action;
        return false;
    }
    // A key press: `key` the keyboard's scan code (extended-key flag in bit
    // 8), with the modifiers held. The global bindings are searched first,
    // then each clock's own; every match runs. True when one ran (the key
    // goes no further).
    virtual bool HandleKey(uint16_t key, bool ctrl, bool alt, bool shift)
    {
        (void)key;
        (void)ctrl;
        (void)alt;
        (void)shift;
        return false;
    }
};

} // namespace orvia
