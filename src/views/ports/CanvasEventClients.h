#pragma once

// ICanvasEventClients: the canvas view's event connection point: the plug-in
// servers and automation clients that subscribed to the view's events (the
// cursor and caret events), and the application's two caret-event settings
// that let the view pass its caret on to them.
//
// A service of the plug-in host while its event connections are open;
// without it (tests, tools, before the host starts) the view has no event
// subscribers and its caret stays its own.
//
// Implemented by: src/plugins/host/CanvasEventConnections.h, installed with the plug-in host

#include "platform/dispatch/DispatchObject.h"

#include <vector>

namespace orvia::views {

class ICanvasEventClients
{
public:
    virtual ~ICanvasEventClients() = default;
    // Both caret-event settings of the application are on.
    virtual bool CaretEventsOn() const = 0;
    // The subscribers' event sinks, in the order they subscribed (null
    // entries are skipped); the connection point keeps its references.
    virtual std::vector<orvia::CDispatchObject*> Sinks() const = 0;
};

} // namespace orvia::views
