#pragma once

// IKeyPauseDialog: the modal "Animation Is Paused" dialog the main frame
// shows when a running sequence waits for the operator's key
// (UWM_WAIT_ON_UI with lParam 0): Enter resumes, Escape aborts. The user
// interface implements it and installs it as a service; without one
// (headless) a key wait goes on at once. User-interface thread only.

#include <cstdint>

namespace orvia {

class IKeyPauseDialog
{
public:
    static constexpr int32_t kResume = 1; // IDOK
    static constexpr int32_t kAbort = 2;  // IDCANCEL

    virtual ~IKeyPauseDialog() = default;
    // Shows the dialog modally: kResume or kAbort.
    virtual int32_t WaitForKey() = 0;
};

} // namespace orvia
