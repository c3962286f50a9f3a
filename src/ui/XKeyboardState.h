#pragma once

// XKeyboardState: the X display's own view of the keyboard, for the
// keyboard reset: the keys the server holds down are released through
// XTEST, and NumLock is locked on through XKB. Without an X display
// (offscreen, Wayland) there is nothing to do and both answer 0 / false.
//
// User-interface thread only.

#include <cstdint>
#include <functional>

namespace orvia::ui {

class XKeyboardState
{
public:
    // Whether the program runs on an X display it can reach.
    static bool Available();
    // Releases every key the X server holds down (except NumLock); calls
    // `onReleased` with each key's X key code. The number released.
    static int32_t ReleaseHeldKeys(const std::function<void(uint32_t keycode)>& onReleased);
    // Locks NumLock on; true when it was off and is now on.
    static bool LockNumLock();
};

} // namespace orvia::ui
