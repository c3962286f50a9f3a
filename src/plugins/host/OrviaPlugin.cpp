#include "plugins/host/OrviaPlugin.h"

#include "plugins/clipdevice/PluginHardware.h"
#include "plugins/host/PluginLog.h"

#include "automation/root/OrviaObject.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "plugins/host/GivenObjects.h"
#include "plugins/host/PluginHost.h"
#include "plugins/host/PluginLibrary.h"
#include "plugins/host/RootObjectBridge.h"
#include "plugins/textures/PluginTextureSource.h"

#include <thread>

namespace orvia::plugins {

namespace {


const char* const kEventMethodNames[COrviaPlugin::kSlotCount] = {
    "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnCommand", nullptr, nullptr, "OnRead", "OnRecord",
    "OrviaEvent", "OrviaEventEx", "OrviaStatus", "OrviaFrame", "OrviaTransition", "OrviaDBLink",
    "VLAdpInsert", "LoadAudio",
};

} // namespace

COrviaPlugin::COrviaPlugin(CPluginHost& host, QString progId) : m_host(host), m_progId(std::move(progId))
{
    m_ids.fill(-1);
}

COrviaPlugin::~COrviaPlugin()
{
    m_clipDevice.reset();
    if (m_givenObjects)
        m_givenObjects->DropAll();
    m_givenObjects.reset();
    m_menuCommands.clear();
    m_textureSource.reset();
    ReleaseInstance();
    if (m_root)
        m_root->Release();
}

void COrviaPlugin::ReleaseInstance()
{
    m_clipDevice.reset();
    m_sharedInstance.reset();
    if (m_instance && m_instance->release)
        m_instance->release(m_instance->self);
    m_instance = nullptr;
}

bool COrviaPlugin::OnUiThread() const { return std::this_thread::get_id() == m_host.UiThreadId(); }

bool COrviaPlugin::Connect(const std::shared_ptr<CPluginLibrary>& library, const QString& clsid,
                           const QString& path)
{
    m_fileName = path;
    m_library = library;
    OrviaCreateInstanceFn create = library ? library->CreateInstance() : nullptr;
    OrviaObject* instance = create ? create(clsid.toStdString().c_str()) : nullptr;
    if (!instance || !instance->get_id || !instance->invoke) {
        if (instance && instance->release)
            instance->release(instance->self);
        m_host.ShowMessage(QStringLiteral("Plugin Connect Failed: 0x%1\nFile: %2")
                               .arg(static_cast<uint32_t>(E_NOINTERFACE), 0, 16)
                               .arg(path));
        return false;
    }
    m_instance = instance;
    m_classId = clsid;
    m_sharedInstance = std::shared_ptr<OrviaObject>(instance, [](OrviaObject*) {});
    m_givenObjects = std::make_shared<CGivenObjects>(m_library.get());
    const HRESULT hr = OnInitialize();
    if (Failed(hr) || !m_root)
        return false;
    ResolveEventIds();
    ReadIdentity();
    m_clipDevice = CPluginHardware::Attach(*this);
    return true;
}

void COrviaPlugin::ResolveEventIds()
{
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        DISPID id = -1;
        if (kEventMethodNames[slot] && GetDispatchID(QString::fromLatin1(kEventMethodNames[slot]), &id))
            m_ids[slot] = id;
        else
            m_ids[slot] = -1;
    }
}

bool COrviaPlugin::GetDispatchID(const QString& name, DISPID* id)
{
    *id = -1;
    if (!m_instance)
        return false;
    if (!OnUiThread() && m_mode.load() == kRefused)
        return false;
    int32_t found = -1;
    const int32_t hr = m_instance->get_id(m_instance->self, name.toStdString().c_str(), &found);
    if (hr < 0 || found == -1)
        return false;
    *id = found;
    return true;
}

HRESULT COrviaPlugin::OnInitialize()
{
    DISPID id = -1;
    if (!m_instance || !GetDispatchID(QStringLiteral("OnInitialize"), &id))
        return S_OK;
    auto* root = new automation::COrviaObject();
    root->SetContext(m_progId);
    m_root = root;
    m_rootBridge = std::make_unique<CRootObjectBridge>(m_host, m_root);
    m_host.SetPluginInInitialization(this);
    PluginArguments arguments;
    arguments.Object(m_rootBridge->Object()).ByReference();
    OrviaValue result{};
    result.type = ORVIA_VT_I4;
    result.integer = DISP_E_UNKNOWNNAME;
    const int32_t hr = m_instance->invoke(m_instance->self, id, arguments.Data(), arguments.Count(), &result);
    CGivenObjects::TakeGiven(result); // an object given here is not wanted: it goes back at once
    m_host.SetPluginInInitialization(nullptr);
    if (hr == ORVIA_E_EXCEPTION) {
        m_host.ShowMessage(QStringLiteral("Cannot initialize plugin %1\n%2\n").arg(m_fileName, QStringLiteral("exception")));
        m_rootBridge.reset();
        m_root->Release();
        m_root = nullptr;
        return E_FAIL;
    }
    // A result of the wrong kind counts as "not given".
    const HRESULT answer = (hr < 0) ? hr : (result.type == ORVIA_VT_I4 ? result.integer : DISP_E_UNKNOWNNAME);
    if (Failed(answer))
        return answer;
    if (arguments.Reference(0) == 0 || !m_root)
        return E_FAIL;
    return answer;
}

void COrviaPlugin::ReadIdentity()
{
    auto readText = [this](const char* method, QString* out) {
        DISPID id = -1;
        if (!GetDispatchID(QString::fromLatin1(method), &id))
            return;
        OrviaValue result{};
        const int32_t hr = m_instance->invoke(m_instance->self, id, nullptr, 0, &result);
        CGivenObjects::TakeGiven(result); // not a text: a given object goes back at once
        if (hr >= 0 && result.type == ORVIA_VT_BSTR && result.text)
            *out = QString::fromUtf8(result.text).left(256);
    };
    readText("Title", &m_title);
    readText("Vendor", &m_vendor);
}

bool COrviaPlugin::MarshalAllowed() const
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("AllowPluginMultiThread"),
                                                    0)
               != 0
           && m_host.CanSendToUiThread();
}

void COrviaPlugin::DisableMultiThread(const QString& reason)
{
    m_mode.store(kRefused);
    CLogger::Instance().Log(7, kPluginChannel, "Disabling multi-threaded support in %s; cause %s",
                            m_title.toUtf8().constData(),
                            reason.isEmpty() ? "unknown" : reason.toUtf8().constData());
}

COrviaPlugin::Reply COrviaPlugin::CallDirect(DISPID id, const PluginArguments& arguments)
{
    Reply reply;
    OrviaValue result{};
    reply.hr = m_instance->invoke(m_instance->self, id, arguments.Data(), arguments.Count(), &result);
    reply.threw = reply.hr == ORVIA_E_EXCEPTION;
    reply.given = CGivenObjects::TakeGiven(result);
    if (reply.given)
        reply.givenClass = QString::fromUtf8(result.text ? result.text : "");
    if (result.type == ORVIA_VT_I4 || result.type == ORVIA_VT_ERROR || result.type == ORVIA_VT_BOOL) {
        reply.answered = true;
        reply.result = result.integer;
    }
    return reply;
}

COrviaPlugin::Reply COrviaPlugin::CallOnUiThread(DISPID id, const PluginArguments& arguments)
{
    Reply reply;
    if (!MarshalAllowed()) {
        reply.refused = true;
        return reply;
    }
    m_mode.store(kMarshalled);
    if (!m_host.RunOnUiThread([&] { reply = CallDirect(id, arguments); }, kMarshalTimeoutMs)) {
        reply = Reply{};
        reply.refused = true;
    }
    return reply;
}

COrviaPlugin::Reply COrviaPlugin::Call(DISPID id, const PluginArguments& arguments, const QString& reason)
{
    if (!m_instance || id == -1) {
        Reply reply;
        reply.refused = true;
        return reply;
    }
    if (OnUiThread())
        return CallDirect(id, arguments);
    switch (m_mode.load()) {
    case kRefused: {
        Reply reply;
        reply.refused = true;
        return reply;
    }
    case kMarshalled:
        return CallOnUiThread(id, arguments);
    default:
        break;
    }
    Reply reply = CallDirect(id, arguments);
    if (!reply.threw)
        return reply;
    if (MarshalAllowed())
        return CallOnUiThread(id, arguments);
    DisableMultiThread(reason);
    return reply;
}

COrviaPlugin::Reply COrviaPlugin::ExecuteMethod(const QString& name, const PluginArguments& arguments)
{
    Reply missing;
    missing.refused = true;
    if (!OnUiThread() && m_mode.load() == kRefused)
        return missing;
    DISPID id = -1;
    if (!GetDispatchID(name, &id))
        return missing;
    return Call(id, arguments, QStringLiteral("Execute %1").arg(name));
}

bool COrviaPlugin::Execute(const QString& name, PluginArguments arguments)
{
    return !ExecuteMethod(name, arguments).refused;
}

void COrviaPlugin::AboutBox() { Execute(QStringLiteral("AboutBox")); }

} // namespace orvia::plugins
