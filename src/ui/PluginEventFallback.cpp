#include "ui/PluginEventFallback.h"

#include "platform/messaging/WindowMessages.h"

#include "platform/log/Logger.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/AutomationClients.h"

namespace orvia::ui {

CPluginEventFallback::CPluginEventFallback()
    : m_receiver([this](uint32_t msg, uintptr_t, intptr_t, std::unique_ptr<MessagePayload> payload) -> intptr_t {
          if (msg != msg::UWM_PLUGIN_EVENT_FALLBACK)
              return 0;
          std::unique_ptr<PluginEventRecord> record;
          if (PluginEventRecord* posted = PayloadValue<PluginEventRecord>(payload.get()))
              record = std::make_unique<PluginEventRecord>(std::move(*posted));
          return OnPluginEventFallback(std::move(record));
      })
{
}

HRESULT CPluginEventFallback::OnPluginEventFallback(std::unique_ptr<PluginEventRecord> record)
{
    IAutomationClients* server = Service<IAutomationClients>();
    if (!record || !server)
        return E_INVALIDARG;
    const HRESULT result = FireEventToClients(server->ClientSinks(), record->name, record->arguments);
    const int32_t level = Succeeded(result) ? 1 : (result == E_NOTIMPL ? 3 : 7);
    CLogger::Instance().Log(level, "PluginEvent", "%s fired to server through UI fallback; hr = 0x%X",
                            record->name.toUtf8().constData(), static_cast<uint32_t>(result));
    return result;
}

HRESULT CPluginEventFallback::FireEventToClients(const std::vector<std::shared_ptr<IAutomationClientSink>>& sinks,
                                                 const QString& name, const std::vector<Variant>& arguments)
{
    HRESULT result = E_NOTIMPL;
    for (const std::shared_ptr<IAutomationClientSink>& held : sinks) {
        if (!held)
            continue;
        try {
            int32_t dispatchId = 0;
            if (held->FindEvent(name, &dispatchId))
                result = held->InvokeEvent(dispatchId, arguments);
        } catch (...) {
            result = E_UNEXPECTED;
        }
    }
    return result;
}

} // namespace orvia::ui
