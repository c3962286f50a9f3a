#pragma once

// IExtendedEvents: the extended events the main frame broadcasts to the
// timeline, the plug-ins and the automation clients: id 0 after a message
// was read into a frame buffer, id 5 after an open failed, each with the
// frame buffer's number (0 when there is none). The plug-in host
// implements it and installs it as a service; without it the event is only
// logged (channel "Main", level 3).
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include <cstdint>

namespace orvia {

class IExtendedEvents
{
public:
    virtual ~IExtendedEvents() = default;
    virtual void FireEventEx(int32_t id, int32_t frameBufferNumber) = 0;
};

} // namespace orvia
