#pragma once

// IServerLifetime: what the automation server tells the program it serves
// about the program's own life: a client asked it to shut down
// (Orvia.Server.Shutdown), or the last object any client held was given
// back. The program decides what follows: the shutdown is its main
// window's ordinary close; after the last object, a program the bus
// started for its clients ends unless the operator has taken it over.
// The application installs its adapter as a service with the server;
// without one, Shutdown only answers and the last release changes nothing.
//
// Every call comes on the user-interface thread, while the server answers
// the call that caused it: the program acts after that call's reply.

#include "platform/services/ServiceSlot.h"

namespace orvia::automation {

class IServerLifetime
{
public:
    virtual ~IServerLifetime() = default;
    // A client's Shutdown.
    virtual void ShutdownRequested() = 0;
    // No client holds an object any more (after at least one held one).
    virtual void LastObjectReleased() = 0;
};

inline IServerLifetime* ServerLifetime()
{
    return Service<IServerLifetime>();
}

} // namespace orvia::automation
