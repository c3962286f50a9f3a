#pragma once

// IAutomationClients: the automation server's connected clients, as the
// main window fires plug-in events to them: one event sink a client, in the
// order they connected. A sink finds the dispatch id an event name has in
// the client's event interface and invokes it as a method with the event's
// arguments.
//
// A service of the automation server (automation/server/AutomationServer.h),
// installed while it runs; without it no event reaches a client.

#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia::ui {

class IAutomationClientSink
{
public:
    virtual ~IAutomationClientSink() = default;
    // The dispatch id of the event `name`; false when the client's event
    // interface has no such event.
    virtual bool FindEvent(const QString& name, int32_t* dispatchId) = 0;
    // Invokes the event as a method with the arguments; its HRESULT.
    virtual HRESULT InvokeEvent(int32_t dispatchId, const std::vector<Variant>& arguments) = 0;
};

class IAutomationClients
{
public:
    virtual ~IAutomationClients() = default;
    // The connected clients' sinks, each held for the caller's use.
    virtual std::vector<std::shared_ptr<IAutomationClientSink>> ClientSinks() = 0;
};

} // namespace orvia::ui
