// The broadcasts: every plug-in in list order, then the automation clients.

#include "plugins/host/PluginHost.h"

#include "platform/codepages/CodePage.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginLog.h"
#include "remote/VLPortManager.h"
#include "ui/PluginEventFallback.h"
#include "ui/ports/AutomationClients.h"

namespace orvia::plugins {

namespace {


int ResultLevel(HRESULT hr)
{
    if (Succeeded(hr))
        return 1;
    return hr == E_NOTIMPL ? 3 : 7;
}


// A per-plug-in result that a broadcast reports: a failure other than "not
// implemented" replaces the one kept so far.
void KeepFailure(HRESULT hr, HRESULT* kept)
{
    if (Failed(hr) && hr != E_NOTIMPL)
        *kept = hr;
}

} // namespace

void CPluginHost::SetClientModes(std::function<bool()> editingSystemMode, std::function<bool()> advancedMode)
{
    m_editingSystemMode = std::move(editingSystemMode);
    m_advancedMode = std::move(advancedMode);
}

bool CPluginHost::ClientsSuppressed() const
{
    return m_editingSystemMode && m_advancedMode && m_editingSystemMode() && m_advancedMode();
}

HRESULT CPluginHost::FireToClients(const QString& name, std::vector<Variant> arguments)
{
    ui::IAutomationClients* server = Service<ui::IAutomationClients>();
    if (!server)
        return E_NOTIMPL;
    const HRESULT hr = ui::CPluginEventFallback::FireEventToClients(server->ClientSinks(), name, arguments);
    if (hr == kWrongThread && std::this_thread::get_id() != m_uiThread && m_fallback.IsAlive()) {
        auto record = MakePayload<ui::PluginEventRecord>(ui::PluginEventRecord{name, std::move(arguments)});
        PostMessage(m_fallback, msg::UWM_PLUGIN_EVENT_FALLBACK, 0, 0, std::move(record));
    }
    return hr;
}

void CPluginHost::FireEvent(int32_t id)
{
    for (const auto& plugin : m_plugins)
        plugin->Event(id);
    if (ClientsSuppressed() || !Service<ui::IAutomationClients>())
        return;
    const HRESULT hr = FireToClients(QStringLiteral("Event"), {Variant::FromI4(id)});
    if (Succeeded(hr))
        CLogger::Instance().Log(1, kEventChannel, "Fired Event(%d) to server", id);
    else
        CLogger::Instance().Log(ResultLevel(hr), kEventChannel, "Cannot fire Event(%d) to server. Error %X", id,
                                static_cast<uint32_t>(hr));
}

void CPluginHost::FireEventEx(int32_t event, const Variant& value)
{
    for (const auto& plugin : m_plugins)
        plugin->EventEx(event, value);
    if (ClientsSuppressed() || !Service<ui::IAutomationClients>())
        return;
    const QByteArray text = PluginLogText(value).toUtf8();
    const HRESULT hr = FireToClients(QStringLiteral("EventEx"), {Variant::FromI4(event), value});
    if (Succeeded(hr))
        CLogger::Instance().Log(1, kEventChannel, "Fired EventEx(%d, %s) to server", event, text.constData());
    else
        CLogger::Instance().Log(ResultLevel(hr), kEventChannel, "Cannot fire EventEx(%d, %s) to server. Error %X",
                                event, text.constData(), static_cast<uint32_t>(hr));
}

COrviaPlugin* CPluginHost::LoadedPluginOf(const void* owner) const
{
    if (!owner)
        return nullptr;
    // The owner is compared as the automation plug-in it was registered as;
    // a plug-in unloaded since is no longer in the list.
    for (const auto& plugin : m_plugins) {
        if (static_cast<const automation::IAutomationPlugin*>(plugin.get()) == owner)
            return plugin.get();
    }
    return nullptr;
}

bool CPluginHost::FireEventExToPlugin(const void* plugin, int32_t event, const Variant& value)
{
    COrviaPlugin* loaded = LoadedPluginOf(plugin);
    if (!loaded) {
        CLogger::Instance().Log(7, kEventChannel, "EventEx(%d) is for a plug-in no longer loaded", event);
        return false;
    }
    return loaded->EventEx(event, value);
}

bool CPluginHost::FireFrameEventToPlugin(const void* plugin, int32_t frameBuffer, int32_t frame, int32_t code)
{
    COrviaPlugin* loaded = LoadedPluginOf(plugin);
    if (!loaded)
        return false;
    const HRESULT hr = FireFrameEventTo(frameBuffer, frame, code, loaded);
    if (Failed(hr))
        CLogger::Instance().Log(ResultLevel(hr), kEventChannel, "FrameEvent %d for %d failed; hr = 0x%X", code, frame,
                                static_cast<uint32_t>(hr));
    return true;
}

void CPluginHost::FireEventEx(int32_t id, int32_t frameBufferNumber)
{
    FireEventEx(id, Variant::FromI4(frameBufferNumber));
}

int32_t CPluginHost::FireStatusKind(int32_t kind, const QString& text)
{
    for (const auto& plugin : m_plugins) {
        if (const int32_t handled = plugin->Status(kind, text))
            return handled;
    }
    if (ClientsSuppressed() || !Service<ui::IAutomationClients>())
        return 0;
    const HRESULT hr = FireToClients(QStringLiteral("Status"), {Variant::FromI4(kind), Variant::FromString(text)});
    CLogger::Instance().Log(ResultLevel(hr), kEventChannel, "Status \"%s\" fired to server; hr = 0x%X",
                            text.toUtf8().constData(), static_cast<uint32_t>(hr));
    return 0;
}

void CPluginHost::FireStatus(int32_t level, const QString& text) { FireStatusKind(level, text); }

HRESULT CPluginHost::FireFrameEventTo(int32_t frameBuffer, int32_t frame, int32_t code, COrviaPlugin* plugin)
{
    if (plugin) {
        const HRESULT hr = plugin->OrviaFrame(frameBuffer, frame, code);
        return (Failed(hr) && hr != E_NOTIMPL) ? hr : S_OK;
    }
    HRESULT result = S_OK;
    for (const auto& each : m_plugins)
        KeepFailure(each->OrviaFrame(frameBuffer, frame, code), &result);
    if (!ClientsSuppressed() && Service<ui::IAutomationClients>()) {
        const HRESULT hr = FireToClients(QStringLiteral("FrameEvent"), {Variant::FromI4(frameBuffer),
                                                                      Variant::FromI4(frame), Variant::FromI4(code)});
        CLogger::Instance().Log(ResultLevel(hr), kEventChannel, "FrameEvent for %d fired to server; hr = 0x%X", frame,
                                static_cast<uint32_t>(hr));
    }
    return result;
}

int32_t CPluginHost::FireFrameEvent(int32_t frameBuffer, int32_t frame, int32_t kind, int32_t argument)
{
    (void)argument;
    return FireFrameEventTo(frameBuffer, frame, kind, nullptr);
}

void CPluginHost::FireTransitionEvent(int32_t frameBuffer, int32_t sceneId, const QString& name, int32_t kind)
{
    // The remote-control port's transition notice comes first; the port
    // sends it only while "Xmit Pro Events" is set.
    if (CVLPortManager* ports = Service<CVLPortManager>())
        ports->SendProEvent(frameBuffer, Utf16ToCp1252(name));
    HRESULT result = S_OK;
    for (const auto& plugin : m_plugins)
        KeepFailure(plugin->OrviaTransition(frameBuffer, sceneId, name, kind), &result);
    if (ClientsSuppressed() || !Service<ui::IAutomationClients>())
        return;
    const HRESULT hr = FireToClients(QStringLiteral("TransitionEvent"),
                                     {Variant::FromI4(frameBuffer), Variant::FromI4(sceneId),
                                      Variant::FromString(name), Variant::FromI4(kind)});
    CLogger::Instance().Log(ResultLevel(hr), kEventChannel, "TransitionEvent for %s fired to server; hr = 0x%X",
                            name.toUtf8().constData(), static_cast<uint32_t>(hr));
}

HRESULT CPluginHost::FireDBLink(int32_t frameBuffer, int32_t value)
{
    for (const auto& plugin : m_plugins) {
        if (plugin->HasDBLinkHandler() && Succeeded(plugin->OrviaDBLink(frameBuffer, value)))
            return S_OK;
    }
    return E_FAIL;
}

void CPluginHost::FireVLAdpInsert(const InsertRecord& record)
{
    const std::vector<int32_t> words(record.begin(), record.end());
    for (const auto& plugin : m_plugins)
        plugin->VLAdpInsert(words);
}

void CPluginHost::NotifyCanvasSize()
{
    for (const auto& plugin : m_plugins)
        plugin->Execute(QStringLiteral("OnCanvasSize"));
}

COrviaPlugin* CPluginHost::RecordingPlugin(int32_t kind) const
{
    if (kind < kFirstPluginRecordKind || kind > kLastPluginRecordKind)
        return nullptr;
    int32_t slot = kind - kFirstPluginRecordKind;
    for (const auto& plugin : m_plugins) {
        if (plugin->CanRecord() && slot-- == 0)
            return plugin.get();
    }
    return nullptr;
}

QString CPluginHost::TargetName(int32_t kind) const
{
    const COrviaPlugin* plugin = RecordingPlugin(kind);
    if (!plugin)
        return {};
    return plugin->GetTitle().isEmpty() ? plugin->GetProgID() : plugin->GetTitle();
}

bool CPluginHost::Record(int32_t kind, const QString& path)
{
    COrviaPlugin* plugin = RecordingPlugin(kind);
    return plugin && plugin->OnRecord(path);
}

int32_t CPluginHost::ReadPluginMessage(const QString& progId, const QString& path)
{
    COrviaPlugin* plugin = FindPluginByProgID(progId);
    if (!plugin)
        return kNoPluginForMessage;
    return plugin->OnRead(path) ? kMessageRead : kMessageNotRead;
}

bool CPluginHost::OfferCommandToPlugins(const QString& command)
{
    for (const auto& plugin : m_plugins) {
        if (plugin->OnCommand(command))
            return true;
    }
    return false;
}

bool CPluginHost::OfferMouse(uint32_t message, uint32_t flags, int32_t x, int32_t y)
{
    for (const auto& plugin : m_plugins) {
        if (plugin->OnMouseMessage(message, flags, x, y) != 0)
            return true;
    }
    return false;
}

bool CPluginHost::OnMouseDown(int32_t button, uint32_t flags, int32_t x, int32_t y)
{
    return OfferMouse(button == kRightButton ? 516u : 513u, flags, x, y);
}

bool CPluginHost::OnMouseMove(int32_t button, uint32_t flags, int32_t x, int32_t y)
{
    (void)button;
    return OfferMouse(512u, flags, x, y);
}

bool CPluginHost::OnMouseUp(int32_t button, uint32_t flags, int32_t x, int32_t y)
{
    return OfferMouse(button == kRightButton ? 517u : 514u, flags, x, y);
}

} // namespace orvia::plugins
