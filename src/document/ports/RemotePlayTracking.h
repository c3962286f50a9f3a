#pragma once

// IRemotePlayTracking: the plays the remote-control command processor keeps
// track of (a play command that answers only when its scene has finished).
// When the canvas document closes, every scene of its outputs is cleared, so
// the processor forgets the plays it tracks before they go: no reply waits
// for a scene that no longer exists. The main frame resets them as well
// when an output gives a scene back to the canvas or releases one.
//
// Without the service there is nothing to forget.
//
// Implemented by: the application's link to the remote-control command
// processor (src/app/RemotePlayTrackingLink.h)

#include "platform/services/ServiceSlot.h"

namespace orvia {

class IRemotePlayTracking
{
public:
    virtual ~IRemotePlayTracking() = default;

    // Drops every tracked play (their replies are never sent).
    virtual void ForgetTrackedPlays() = 0;
};

} // namespace orvia
