#include "plugins/host/PluginHost.h"

#include "document/commands/CommandIds.h"
#include "platform/log/Logger.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/cipher/DataCipher.h"
#include "plugins/host/AlternateManagerHolder.h"
#include "plugins/host/CanvasEventConnections.h"
#include "plugins/host/ClassDescription.h"
#include "plugins/host/PrimitivePluginHost.h"
#include "plugins/properties/ScriptPropertyStore.h"
#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginLog.h"
#include "plugins/host/PluginLibrary.h"
#include "plugins/host/ProfilerPlugin.h"
#include "plugins/itv/ITVEventDocTemplate.h"
#include "plugins/customviews/CustomDocTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <mutex>

namespace orvia::plugins {

namespace {

// The host's own message to its user-interface receiver: run a call there.
constexpr uint32_t kRunOnUiThread = 0x8000 + 1;

using UiCall = std::function<void()>;

// What DllRegisterServer writes through: one class store of the settings.
struct ClassStore
{
    bool userStore = false;

    static int32_t Register(void* self, const char* clsid, const char* progid)
    {
        auto* store = static_cast<ClassStore*>(self);
        if (!store->userStore)
            return ORVIA_SELFREG_E_CLASS;
        if (!clsid || !progid || !IsBracedGuid(QString::fromUtf8(clsid)) || progid[0] == '\0')
            return ORVIA_SELFREG_E_CLASS;
        const QString classes = QString::fromLatin1(CPluginHost::kUserClassesKey);
        const QString id = QString::fromUtf8(clsid).toUpper();
        const QString name = QString::fromUtf8(progid).left(255);
        CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
        const bool done = registry.SetString(classes + QStringLiteral("\\CLSID\\") + id + QStringLiteral("\\ProgID"),
                                             QString(), name)
                          && registry.SetString(classes + QStringLiteral("\\") + name + QStringLiteral("\\CLSID"),
                                                QString(), id);
        return done ? ORVIA_S_OK : ORVIA_SELFREG_E_CLASS;
    }
};

bool RefusedMachineWide(HRESULT hr)
{
    return hr == CPluginHost::kSelfRegTypeLib || hr == CPluginHost::kSelfRegClass || hr == CPluginHost::kRegRefused1
           || hr == CPluginHost::kRegRefused2;
}

QString ProgIdOfClass(const QString& clsid)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetString(QString::fromLatin1(CPluginHost::kUserClassesKey)
                                                    + QStringLiteral("\\CLSID\\") + clsid + QStringLiteral("\\ProgID"),
                                                QString());
}

} // namespace

CPluginHost::CPluginHost(std::string programFolder)
    : m_programFolder(std::move(programFolder)), m_uiThread(std::this_thread::get_id()),
      m_nextCommandId(cmd::ID_PLUGIN_MENU_FIRST), m_customDocuments(std::make_unique<CCustomDocTemplate>(*this)),
      m_recordCipher(MakeRecordCipher()), m_itvDocuments(std::make_unique<CITVEventDocTemplate>()),
      m_itvTransmission(*m_itvDocuments), m_primitiveHost(std::make_unique<CPrimitivePluginHost>(*this)),
      m_propertyStore(std::make_unique<CScriptPropertyStore>()),
      m_alternate(std::make_unique<CAlternateManagerHolder>()),
      m_canvasEvents(std::make_unique<CCanvasEventConnections>(*this))
{
    m_uiReceiver = std::make_unique<MessageReceiver>(
        [](uint32_t msg, uintptr_t, intptr_t, std::unique_ptr<MessagePayload> payload) -> intptr_t {
            if (msg != kRunOnUiThread)
                return 0;
            if (UiCall* call = PayloadValue<UiCall>(payload.get())) {
                (*call)();
                return 1;
            }
            return 0;
        });
}

CPluginHost::~CPluginHost()
{
    WithdrawServices();
    UnloadAllPlugins();
}

std::string CPluginHost::PluginsFolder() const
{
    return QDir(QString::fromStdString(m_programFolder)).filePath(QStringLiteral("Plugins")).toStdString();
}

void CPluginHost::LoadPluginFolder(const ObjectLibraryOffer& objectLibraries)
{
    std::vector<std::pair<uint64_t, uint64_t>> searched;
    LoadPluginsInFolder(QString::fromStdString(PluginsFolder()), objectLibraries, searched);
    FindProfiler();
}

void CPluginHost::LoadPluginsInFolder(const QString& path, const ObjectLibraryOffer& objectLibraries,
                                      std::vector<std::pair<uint64_t, uint64_t>>& searched)
{
    // A folder is known by its device and inode, so that a link back up the
    // tree (or two links to one folder) is searched once.
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    const std::pair<uint64_t, uint64_t> identity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    if (std::find(searched.begin(), searched.end(), identity) != searched.end()) {
        CLogger::Instance().Log(3, kPluginChannel, "Plugin folder %s was searched already (a link to it); passed over",
                                path.toUtf8().constData());
        return;
    }
    searched.push_back(identity);
    const QDir folder(path);
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        if (entry.isDir())
            LoadPluginsInFolder(entryPath, objectLibraries, searched);
        else if (!objectLibraries || !objectLibraries(entryPath))
            LoadComPlugin(entryPath);
    }
}

void CPluginHost::FindProfiler()
{
    if (m_profiler)
        return;
    COrviaPlugin* plugin = FindPluginByProgID(QString::fromLatin1(CProfilerPlugin::kProgID));
    if (!plugin)
        return;
    m_profiler = std::make_unique<CProfilerPlugin>(*plugin);
    if (m_installed)
        InstallService<IOutputProfiler>(m_profiler.get());
}

HRESULT CPluginHost::RegisterClasses(const CPluginLibrary& library, const QString& path)
{
    (void)path;
    OrviaDllRegisterServerFn registerServer = library.RegisterServer();
    ClassStore machine;
    OrviaClassRegistrar machineRegistrar{&machine, &ClassStore::Register};
    HRESULT hr = registerServer(&machineRegistrar);
    if (RefusedMachineWide(hr)) {
        ClassStore user;
        user.userStore = true;
        OrviaClassRegistrar userRegistrar{&user, &ClassStore::Register};
        hr = registerServer(&userRegistrar);
    }
    return hr;
}

void CPluginHost::LoadComPlugin(const QString& path)
{
    CPluginLibrary::OpenFailure failure = CPluginLibrary::OpenFailure::None;
    std::string why;
    std::shared_ptr<CPluginLibrary> library = CPluginLibrary::Open(path.toStdString(), PluginsFolder(), &failure, &why);
    if (!library) {
        if (failure == CPluginLibrary::OpenFailure::Refused)
            CLogger::Instance().Log(7, kPluginChannel, "Plugin %s refused: %s", path.toUtf8().constData(), why.c_str());
        return;
    }
    if (!library->RegisterServer())
        return;
    if (library->AbiVersion() != ORVIA_PLUGIN_ABI_VERSION) {
        CLogger::Instance().Log(7, kPluginChannel, "Plugin %s refused: built for interface version %u, not %u",
                                path.toUtf8().constData(), library->AbiVersion(), ORVIA_PLUGIN_ABI_VERSION);
        return;
    }
    QStringList classes;
    QString error;
    OrviaClassDescriptionFn describe = library->ClassDescription();
    const char* description = describe ? describe() : nullptr;
    if (!description || !ReadClassDescription(QByteArray(description), &classes, &error) || classes.isEmpty()) {
        if (!error.isEmpty())
            CLogger::Instance().Log(7, kPluginChannel, "Plugin %s: %s", path.toUtf8().constData(),
                                    error.toUtf8().constData());
        return;
    }
    const HRESULT hr = RegisterClasses(*library, path);
    if (hr != S_OK) {
        ShowMessage(QString::asprintf("Failure registering plugin %s (0x%X)\n", path.toUtf8().constData(),
                                      static_cast<uint32_t>(hr)));
        return;
    }
    const QFileInfo file(path);
    for (const QString& clsid : classes)
        m_classLibraries.emplace(clsid, library);
    for (const QString& clsid : classes) {
        const QString progId = ProgIdOfClass(clsid);
        if (progId.isEmpty())
            continue;
        if (FindPluginByProgID(progId)) {
            const QString suffix = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
            ShowMessage(QStringLiteral("Duplicate KOVAlet detected while loading %1%2").arg(file.completeBaseName(), suffix));
            continue;
        }
        m_plugins.push_front(std::make_unique<COrviaPlugin>(*this, progId));
        if (!m_plugins.front()->Connect(library, clsid, path)) {
            m_plugins.pop_front();
            CLogger::Instance().Log(1, kPluginChannel, "Failed to connect plugin %s", path.toUtf8().constData());
        }
    }
}

void CPluginHost::UnloadAllPlugins()
{
    if (m_profiler && m_installed)
        InstallService<IOutputProfiler>(nullptr);
    m_profiler.reset();
    m_canvasEvents->Forget();
    m_plugins.clear();
    m_classLibraries.clear();
}

QString CPluginHost::ClassIdOfProgID(const QString& progId) const
{
    if (progId.isEmpty())
        return {};
    return orvia::ServiceOrDefault<CRegistryStore>().GetString(QString::fromLatin1(kUserClassesKey) + QStringLiteral("\\") + progId
                                                    + QStringLiteral("\\CLSID"),
                                                QString());
}

std::shared_ptr<CPluginLibrary> CPluginHost::LibraryOfClass(const QString& clsid) const
{
    auto it = m_classLibraries.find(clsid.toUpper());
    return it == m_classLibraries.end() ? nullptr : it->second;
}

void CPluginHost::InstallServices()
{
    InstallService<IPluginEvents>(this);
    InstallService<IOutputPluginEvents>(this);
    InstallService<IExtendedEvents>(this);
    InstallService<IMainFramePlugins>(this);
    InstallService<IRecordTargets>(this);
    InstallService<IPluginCommands>(this);
    InstallService<ui::IPluginMenuItems>(this);
    InstallService<ui::IPluginCommandNames>(this);
    InstallService<views::IPluginMouseEvents>(this);
    InstallService<automation::IPluginTextureSources>(this);
    InstallService<automation::IPluginList>(this);
    InstallService<automation::ICustomFrames>(m_customDocuments.get());
    InstallService<IPluginTextureHost>(this);
    InstallService<automation::IRecordCipher>(m_recordCipher.get());
    InstallService<IITVEventView>(&m_itvTransmission);
    InstallService<IPluginHost>(m_primitiveHost.get());
    InstallService<automation::ICustomPropertyStore>(m_propertyStore.get());
    InstallService<automation::IAlternatePropertyManager>(m_alternate.get());
    InstallService<views::ICanvasEventClients>(m_canvasEvents.get());
    if (m_profiler)
        InstallService<IOutputProfiler>(m_profiler.get());
    m_installed = true;
}

void CPluginHost::WithdrawServices()
{
    if (!m_installed)
        return;
    InstallService<IPluginEvents>(nullptr);
    InstallService<IOutputPluginEvents>(nullptr);
    InstallService<IExtendedEvents>(nullptr);
    InstallService<IMainFramePlugins>(nullptr);
    InstallService<IRecordTargets>(nullptr);
    InstallService<IPluginCommands>(nullptr);
    InstallService<ui::IPluginMenuItems>(nullptr);
    InstallService<ui::IPluginCommandNames>(nullptr);
    InstallService<views::IPluginMouseEvents>(nullptr);
    InstallService<automation::IPluginTextureSources>(nullptr);
    InstallService<automation::IPluginList>(nullptr);
    InstallService<automation::ICustomFrames>(nullptr);
    InstallService<IPluginTextureHost>(nullptr);
    InstallService<automation::IRecordCipher>(nullptr);
    InstallService<IITVEventView>(nullptr);
    InstallService<IPluginHost>(nullptr);
    InstallService<automation::ICustomPropertyStore>(nullptr);
    InstallService<automation::IAlternatePropertyManager>(nullptr);
    InstallService<views::ICanvasEventClients>(nullptr);
    if (m_profiler)
        InstallService<IOutputProfiler>(nullptr);
    m_installed = false;
}

COrviaPlugin* CPluginHost::FindPluginByProgID(const QString& progId) const
{
    for (const auto& plugin : m_plugins) {
        if (plugin->GetProgID() == progId)
            return plugin.get();
    }
    return nullptr;
}

COrviaPlugin* CPluginHost::FindPluginByTitle(const QString& title) const
{
    for (const auto& plugin : m_plugins) {
        if (plugin->GetTitle() == title)
            return plugin.get();
    }
    return nullptr;
}

COrviaPlugin* CPluginHost::FindPluginByFolder(const QString& folder) const
{
    for (const auto& plugin : m_plugins) {
        const QString file = plugin->GetFileName();
        if (file.left(file.lastIndexOf(QLatin1Char('/'))).compare(folder, Qt::CaseInsensitive) == 0)
            return plugin.get();
    }
    return nullptr;
}

COrviaPlugin* CPluginHost::GetNextPlugin(const COrviaPlugin* previous) const
{
    if (!previous)
        return m_plugins.empty() ? nullptr : m_plugins.front().get();
    for (auto it = m_plugins.begin(); it != m_plugins.end(); ++it) {
        if (it->get() == previous) {
            ++it;
            return it == m_plugins.end() ? nullptr : it->get();
        }
    }
    return nullptr;
}

void CPluginHost::ShowMessage(const QString& text)
{
    PromptRequest request;
    request.text = text;
    request.icon = PromptIcon::Error;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

bool CPluginHost::RunOnUiThread(const std::function<void()>& call, uint32_t timeoutMs)
{
    if (!m_uiReceiver)
        return false;
    if (std::this_thread::get_id() == m_uiThread) {
        call();
        return true;
    }
    // The call reaches into the sender's stack: a handler that starts after
    // the sender gave up must not run, and one that runs must finish before
    // the sender goes on. Both sides take the guard for that.
    struct Guard
    {
        std::mutex lock;
        bool abandoned = false;
    };
    auto guard = std::make_shared<Guard>();
    UiCall guarded = [guard, &call] {
        std::lock_guard<std::mutex> hold(guard->lock);
        if (!guard->abandoned)
            call();
    };
    intptr_t done = 0;
    const bool sent = SendMessage(m_uiReceiver->Ref(), kRunOnUiThread, 0, 0, MakePayload<UiCall>(std::move(guarded)),
                                  timeoutMs, &done);
    std::lock_guard<std::mutex> hold(guard->lock);
    const bool ran = sent && done == 1;
    guard->abandoned = true;
    return ran;
}

} // namespace orvia::plugins
