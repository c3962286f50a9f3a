#pragma once

// CPluginEventFallback: the main window's way for plug-in events to reach
// the automation clients when firing them failed on the thread that raised
// them. The plug-in host posts UWM_PLUGIN_EVENT_FALLBACK with the event's record to the
// receiver; on the user-interface thread the event goes to every connected
// client's sink (IAutomationClients) and the result is logged on channel
// "PluginEvent": "%s fired to server through UI fallback; hr = 0x%X", at
// level 1 on success, 3 for E_NOTIMPL (no client), 7 for other failures.
// The record is freed once handled.

#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia::ui {

class IAutomationClientSink;

// What the poster hands over: the event's name and its arguments.
struct PluginEventRecord
{
    QString name;
    std::vector<Variant> arguments;
};

class CPluginEventFallback
{
public:
    // The receiver lives on the calling thread (the user-interface thread).
    CPluginEventFallback();
    ReceiverRef Receiver() const { return m_receiver.Ref(); }

    // UWM_PLUGIN_EVENT_FALLBACK: E_INVALIDARG without a record or without the automation
    // server; else the result of firing the event to the clients.
    HRESULT OnPluginEventFallback(std::unique_ptr<PluginEventRecord> record);
    // Fires the event to each sink in order: a sink that knows the event is
    // invoked with the arguments (a sink that throws gives E_UNEXPECTED and
    // the others still get the event); the last sink's result, E_NOTIMPL
    // without sinks.
    static HRESULT FireEventToClients(const std::vector<std::shared_ptr<IAutomationClientSink>>& sinks,
                                      const QString& name, const std::vector<Variant>& arguments);

private:
    MessageReceiver m_receiver;
};

} // namespace orvia::ui
