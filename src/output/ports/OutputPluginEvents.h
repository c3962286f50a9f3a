#pragma once

// IOutputPluginEvents: what an output tells the plug-in host and the
// automation clients beyond the plain program events (IPluginEvents): a
// frame event of a frame buffer (kind 1 shown, 4 rendered, 100 + n copied
// into shared-memory frame n; frame -1 when a play ends) and a status line. The plug-in host implements it and installs
// it as a service; without one a frame event succeeds and a status goes nowhere.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include "platform/services/ServiceSlot.h"

#include <cstdint>

class QString;

namespace orvia {

class IOutputPluginEvents
{
public:
    virtual ~IOutputPluginEvents() = default;
    // 0, or the failure code of a plug-in whose frame handler failed with
    // anything but "not implemented".
    virtual int32_t FireFrameEvent(int32_t frameBuffer, int32_t frame, int32_t kind, int32_t argument) = 0;
    virtual void FireStatus(int32_t level, const QString& text) = 0;
};

} // namespace orvia
