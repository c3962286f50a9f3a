#pragma once

// IRemoteControlLink: the remote-control link as the text windows use it.
// A text window tells the remote side when text it plays reaches an event
// (a continuous-update event); it hands over the finished command text and
// the link adds its checksum and "\r\n" and sends it when a connection is
// open. The remote-control subsystem implements it and installs it as a
// service; without one nothing is sent.

#include "platform/services/ServiceSlot.h"

#include <string>

namespace orvia {

class IRemoteControlLink
{
public:
    virtual ~IRemoteControlLink() = default;
    // `command` is a complete command text without checksum and line end.
    virtual void SendCommand(const std::string& command) = 0;
};

} // namespace orvia
