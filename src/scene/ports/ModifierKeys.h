#pragma once

// IModifierKeys: the state of the operator's modifier keys as the animation
// model asks for it (holding Ctrl keeps keys from being scaled when a
// transformation is resized; Shift held hands an SD board's crawl or roll to
// the board), and Escape pressed for the waits the operator
// may end (the synchronised outputs' stop). The user interface installs it as a service
// (Service<IModifierKeys>()); without one no key is held.
//
// Implemented by: the user interface (CQtInputState)

#include "platform/services/ServiceSlot.h"

namespace orvia {

class IModifierKeys
{
public:
    virtual ~IModifierKeys() = default;
    virtual bool IsCtrlHeld() const = 0;
    // Shift held down at this moment (an SD board's output, shown with
    // Shift held, scrolls its crawl or roll by itself).
    virtual bool IsShiftHeld() const { return false; }
    // Whether Escape was pressed since the last ask, which it forgets (a
    // wait the operator may end, which delivers the waiting events itself).
    virtual bool TakeEscapePress() { return false; }
};

} // namespace orvia
