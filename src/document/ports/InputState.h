#pragma once

// IInputState: the keyboard and mouse state that interactive selection reads
// (Ctrl toggles, Shift extends, and both count only while the primary mouse
// button or an arrow key is down). The user-interface layer installs it as a
// service; without one (headless, tests) nothing is held down and only the
// callers' flags count.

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
};

} // namespace orvia
