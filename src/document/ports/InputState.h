#pragma once

// IInputState: the keyboard and mouse state that interactive selection reads
// (Ctrl toggles, Shift extends, and both count only while the primary mouse
// button or an arrow key is down), and Escape pressed during a long
// operation. The user-interface layer installs it as a service; without one
// (headless, tests) nothing is held down and only the callers' flags count.

#include "platform/services/ServiceSlot.h"

namespace orvia {

class IInputState
{
public:
    virtual ~IInputState() = default;

    virtual bool ControlDown() const = 0;
    virtual bool ShiftDown() const = 0;
    // The primary button: the left one, or the right one when swapped.
    virtual bool PrimaryButtonDown() const = 0;
    virtual bool ArrowKeyDown() const = 0;
    // Escape for a long operation of the user-interface thread (the
    // free-number search): forgotten by ResetEscape, then true once it was
    // pressed since. Without a keyboard to ask it is never pressed.
    virtual void ResetEscape() {}
    virtual bool EscapePressed() { return false; }
};

} // namespace orvia
