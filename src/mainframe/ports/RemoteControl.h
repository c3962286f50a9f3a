#pragma once

// IRemoteControl: the remote-control interface as the main frame's remote
// reads use it: the expansion of a remote message name, and the reply of the
// read-update-transfer command. The remote-control interface implements it
// and installs it as a service.
//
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
};

} // namespace orvia
