#pragma once

// CCanvasEventConnections: the canvas view's event connection point as the
// plug-in host keeps it (views::ICanvasEventClients). A loaded plug-in
// subscribes to the view's events by having, in its plug-in interface, one
// or more of the methods "SetCursor" (event 2: the cursor index),
// "CaretSize" (event 3: caret width, caret height, client width, client
// height) and "CaretPosition" (event 4: caret x, caret y, client width,
// client height); each subscriber is one sink, in load order, whose events
// go to those methods (a method the plug-in lacks is not called). The
// view's caret events are on while a plug-in subscribes.
//
// The sinks belong to this object: the host forgets them before it unloads
// its plug-ins (Forget). User-interface thread only.

#include "views/ports/CanvasEventClients.h"

#include <map>
#include <memory>
#include <vector>

namespace orvia::plugins {

class COrviaPlugin;
class CPluginHost;

class CCanvasEventConnections : public views::ICanvasEventClients
{
public:
    explicit CCanvasEventConnections(const CPluginHost& host);
    ~CCanvasEventConnections() override;

    bool CaretEventsOn() const override;
    std::vector<CDispatchObject*> Sinks() const override;
    // The plug-ins are about to go: their sinks go first.
    void Forget();

    // Whether the plug-in takes any of the view's events.
    static bool Subscribes(COrviaPlugin& plugin);

private:
    class Sink;

    const CPluginHost& m_host;
    mutable std::map<const COrviaPlugin*, std::unique_ptr<Sink>> m_sinks;
};

} // namespace orvia::plugins
