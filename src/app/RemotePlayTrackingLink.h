#pragma once

// CRemotePlayTrackingLink: the remote-control command processor's tracked
// plays as the canvas document and the main frame reset them
// (orvia::IRemotePlayTracking): every tracked play is dropped, its command
// answers, and tracking goes on. Installed with the remote control.

#include "document/ports/RemotePlayTracking.h"

class CVLCmdProcess;

namespace orvia {

class CRemotePlayTrackingLink : public IRemotePlayTracking
{
public:
    explicit CRemotePlayTrackingLink(CVLCmdProcess& processor) : m_processor(processor) {}
    void ForgetTrackedPlays() override;

private:
    CVLCmdProcess& m_processor;
};

} // namespace orvia
