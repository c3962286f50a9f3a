#pragma once

// IKeyboardLocks: the keyboard's lock states as the status bar's "CAP" and
// "NUM" panes show them (enabled while the lock is on; "NUM" carries the
// num-lock icon then).
//
// The program installs the keyboards' lock lights (CKeyboardLockLights) at
// start-up; without the service both panes are off.

namespace orvia::ui {

class IKeyboardLocks
{
public:
    virtual ~IKeyboardLocks() = default;
    virtual bool IsCapsLockOn() const = 0;
    virtual bool IsNumLockOn() const = 0;
};

} // namespace orvia::ui
