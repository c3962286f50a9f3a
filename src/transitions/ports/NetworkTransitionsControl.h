#pragma once

// INetworkTransitionsControl: the application's switch of network
// transitions, as start-up, the network settings dialog and the exit use
// it. The application holds at most one network-transition thread.
//
// Implemented by: the application (src/app/RulesHostLink.h), installed at
// start-up and withdrawn at exit.

namespace orvia::transitions {

class NetworkTransitionPeers;
struct NetworkPortSettings;

class INetworkTransitionsControl
{
public:
    virtual ~INetworkTransitionsControl() = default;
    // Makes and starts the thread with the ports; false when one is held
    // already, or when the ports are not valid (nothing then runs).
    virtual bool StartNetworkTransitions(const NetworkPortSettings& ports) = 0;
    // Stops and drops the thread; nothing when none is held.
    virtual void StopNetworkTransitions() = 0;
    // The running thread's ports; false when none runs.
    virtual bool GetRunningPorts(NetworkPortSettings& ports) const = 0;
    // The peers the running thread (and the next one) accepts.
    virtual void SetPeers(const NetworkTransitionPeers& peers) = 0;
};

} // namespace orvia::transitions
