#pragma once

// IRemoteControl: the remote-control interface as the main frame's remote
// reads use it: the expansion of a remote message name, and the reply of the
// read-update-transfer command. The remote-control interface implements it
// and installs it as a service.
//
// The external update's state has neutral defaults: nothing is awaited.
// Without it a name is expanded by ExpandRemoteMessageName with the message
// folder (RemoteMessageName.h) and a reply is only logged (channel
// "Automation", level 1).

#include <QString>

#include <cstdint>

namespace orvia {

class IRemoteControl
{
public:
    virtual ~IRemoteControl() = default;
    virtual QString ExpandMessageName(const QString& name) = 0;
    virtual void SendReply(int32_t command, int32_t code, int32_t port) = 0;
    // The external update (R): whether the interface awaits one (its request
    // for external data went out), the message number the update must carry
    // (-1 when none is pending) and the mark that it was served.
    virtual bool AwaitsExternalUpdate() const { return false; }
    virtual int32_t PendingUpdateNumber() const { return -1; }
    virtual void SetPendingUpdateNumber(int32_t number) { (void)number; }
};

} // namespace orvia
