#include "output/effectsboard/LtvDdrLibrary.h"

#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "output/ports/OutputPlugins.h"
#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace orvia {

namespace {

constexpr const char* kLtvSettingsSection = "Settings";
// The simulated driver's own settings entry.
using LtvSimSetFn = void (*)(const char* key, long long value);

std::string LtvJoinPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void LtvSplash(int32_t level, const std::string& text)
{
    CLogger::Instance().LogToChannel(text, "SplashScreen", level);
}

std::string LtvHex(HRESULT value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

} // namespace

LtvDdrSettings LtvDdrSettings::Read()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    LtvDdrSettings settings;
    settings.programFolder = CLogger::ProgramFolder();
    settings.simulatedBoards = std::clamp(store.GetProfileInt(kLtvSettingsSection, "Simulated Vexo Boards", 0), 0,
                                          CLtvDdrLibrary::kMaxSimulatedBoards);
    settings.simulatedVexo2 =
        std::clamp(store.GetProfileInt(kLtvSettingsSection, "Simulated Vexo2 Boards", 0), 0, settings.simulatedBoards);
    settings.simulatedJit = store.GetProfileInt(kLtvSettingsSection, "Simulated Vexo JIT", 0) != 0;
    return settings;
}

std::string LtvDdrSettings::DriverPath() const
{
    if (simulatedBoards > 0)
        return LtvJoinPath(LtvJoinPath(programFolder, CLtvDdrLibrary::kSimulatedFolder), CLtvDdrLibrary::kLibraryName);
    return LtvJoinPath(programFolder, CLtvDdrLibrary::kLibraryName);
}

std::string LtvDdrSettings::SimulatedJitPath() const
{
    if (simulatedBoards <= 0 || !simulatedJit)
        return {};
    return LtvJoinPath(LtvJoinPath(programFolder, CLtvDdrLibrary::kSimulatedFolder), CLtvDdrLibrary::kSimulatedJitName);
}

CLtvDdrLibrary& CLtvDdrLibrary::Process()
{
    static CLtvDdrLibrary library;
    return library;
}

HRESULT CLtvDdrLibrary::LoadLtvDdrLibrary(const LtvDdrSettings& settings)
{
    std::lock_guard lock(m_stateLock);
    if (m_driver)
        return S_OK;
    const std::string path = settings.DriverPath();
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    std::unique_ptr<CCheckedLibrary> library =
        path.empty() ? nullptr : CCheckedLibrary::Open(path, folder, "program folder", &failure, &error);
    if (!library) {
        LtvSplash(7, "Error " + LtvHex(kModuleNotFound) + " when loading " + kLibraryName +
                         (error.empty() ? std::string() : " (" + error + ")"));
        return kModuleNotFound;
    }
    std::string missing;
    const bool complete = m_entries.Bind([&library](const char* name) { return library->Symbol(name); }, &missing);
    if (!complete) {
        LtvSplash(7, "One or more functions not found in " + library->Path() + " (err=" + LtvHex(kProcNotFound) + ")");
        LtvSplash(7, "The first missing function is " + missing);
        m_entries.Clear();
        return kProcNotFound;
    }
    m_driver = std::move(library);
    if (settings.simulatedBoards > 0)
        ConfigureSimulation(settings);
    LtvSplash(1, m_driver->Path() + " loaded successfully");
    LtvSplash(1, std::string("Effects boards open through ") + m_entries.BoundName(CLtvDdrEntries::kOpenDevice));
    return S_OK;
}

void CLtvDdrLibrary::ConfigureSimulation(const LtvDdrSettings& settings) const
{
    auto set = reinterpret_cast<LtvSimSetFn>(m_driver->Symbol("ltvSimSet"));
    if (!set) {
        LtvSplash(7, "The effects board driver " + m_driver->Path() + " is not the simulated one: its boards stay its own");
        return;
    }
    set("boards", settings.simulatedBoards);
    set("vexo2_boards", settings.simulatedVexo2);
}

HRESULT CLtvDdrLibrary::LoadJitLibrary(const LtvDdrSettings& settings)
{
    std::string path = settings.SimulatedJitPath();
    if (path.empty()) {
        IOutputPlugins* plugins = Service<IOutputPlugins>();
        const OutputPluginIdentity plugin =
            plugins ? plugins->FindPluginByTitle(QString::fromLatin1(kVexoFamilyTitle)) : OutputPluginIdentity();
        if (plugin.IsNull())
            return E_FAIL;
        path = plugin.fileName.toStdString();
    }
    std::lock_guard lock(m_stateLock);
    if (m_jit)
        return S_OK;
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    m_jit = CCheckedLibrary::Open(path, folder, settings.SimulatedJitPath().empty() ? "plug-in folder" : "program folder",
                                  &failure, &error);
    if (!m_jit) {
        CLogger::Instance().Log(7, "FB", "The JIT graphics library %s is not loaded: %s", path.c_str(), error.c_str());
        return kModuleNotFound;
    }
    m_jitEntries.putBuffer = reinterpret_cast<LeitchJITGraphicsPutBufferFn>(m_jit->Symbol("LeitchJITGraphicsPutBuffer"));
    m_jitEntries.putBufferImmediate = reinterpret_cast<LeitchJITGraphicsPutBufferImmediateFn>(
        m_jit->Symbol("LeitchJITGraphicsPutBufferImmediate"));
    m_jitEntries.setPostCallback =
        reinterpret_cast<LeitchJITGraphicsSetPostCallbackFn>(m_jit->Symbol("LeitchJITGraphicsSetPostCallback"));
    m_jitEntries.setNotifierCallback = reinterpret_cast<LeitchJITSafeSpinSetNotifierCallbackFn>(
        m_jit->Symbol("LeitchJITSafeSpinSetNotifierCallback"));
    if (m_jitEntries.setPostCallback)
        m_jitEntries.setPostCallback(&CLtvDdrLibrary::PostTrampoline);
    const HRESULT notifier = m_jitEntries.setNotifierCallback
                                 ? m_jitEntries.setNotifierCallback(&CLtvDdrLibrary::StreamErrorTrampoline)
                                 : kProcNotFound;
    if (Failed(notifier)) {
        CLogger::Instance().Log(7, "FB", "The JIT graphics library %s has no stream notifier (err=%x)", path.c_str(),
                                static_cast<unsigned>(notifier));
        UnloadJit();
        return notifier;
    }
    LtvSplash(1, m_jit->Path() + " loaded successfully");
    return S_OK;
}

HRESULT CLtvDdrLibrary::LoadLeitchLibraries(const LtvDdrSettings& settings)
{
    const HRESULT driver = LoadLtvDdrLibrary(settings);
    LoadJitLibrary(settings);
    return driver;
}

void CLtvDdrLibrary::UnloadJit()
{
    m_jitEntries = LtvJitEntries();
    m_jit.reset();
}

void CLtvDdrLibrary::UnloadLeitchLibraries()
{
    std::lock_guard lock(m_stateLock);
    UnloadJit();
    m_entries.Clear();
    m_driver.reset();
}

int32_t CLtvDdrLibrary::CountVexoBoards(const LtvDdrSettings& settings)
{
    LoadLeitchLibraries(settings);
    int32_t count = 0;
    const HRESULT result = QueryNumDevices(&count);
    if (result == E_NOTIMPL)
        return 0;
    if (Failed(result)) {
        CLogger::Instance().Log(7, "FB", "Cannot query Vexo board count. Error: %X\n", static_cast<unsigned>(result));
        return 0;
    }
    return std::max(count, 0);
}

HRESULT CLtvDdrLibrary::GetLtvDdrVersion(std::string* text) const
{
    if (!text)
        return E_POINTER;
    char version[kVersionTextSize] = {};
    const HRESULT result = m_entries.GetFileVersion(version, kVersionTextSize);
    if (Failed(result))
        return result;
    version[kVersionTextSize - 1] = '\0';
    std::string read(version);
    // "5.2 Build 117" reads "5.2.117".
    const std::string::size_type build = read.find(" Build ");
    if (build != std::string::npos)
        read.replace(build, std::char_traits<char>::length(" Build "), ".");
    *text = read;
    return S_OK;
}

HRESULT CLtvDdrLibrary::QueryNumDevices(int32_t* count)
{
    try {
        return m_entries.QueryNumDevices(count);
    } catch (...) {
        bool first = false;
        {
            std::lock_guard lock(m_stateLock);
            m_entries.Drop(CLtvDdrEntries::kQueryNumDevices);
            first = !m_queryFaultShown;
            m_queryFaultShown = true;
        }
        if (first) {
            PromptRequest request;
            request.text = QStringLiteral("Error loading %1\nCannot query number of devices").arg(kLibraryName);
            request.icon = PromptIcon::Error;
            orvia::ServiceOrDefault<PromptService>().Prompt(request);
        }
        return E_NOTIMPL;
    }
}

bool CLtvDdrLibrary::IsLoaded() const
{
    std::lock_guard lock(m_stateLock);
    return m_driver != nullptr;
}

bool CLtvDdrLibrary::UsesJitLibrary() const
{
    std::lock_guard lock(m_stateLock);
    return m_jit != nullptr;
}

LtvJitEntries CLtvDdrLibrary::JitEntries() const
{
    std::lock_guard lock(m_stateLock);
    return m_jitEntries;
}

void CLtvDdrLibrary::SetPostListener(PostListener listener)
{
    std::lock_guard lock(m_stateLock);
    m_postListener = std::move(listener);
}

void CLtvDdrLibrary::SetStreamErrorListener(StreamErrorListener listener)
{
    std::lock_guard lock(m_stateLock);
    m_streamErrorListener = std::move(listener);
}

int32_t CLtvDdrLibrary::PostTrampoline(int32_t device, int32_t, int32_t frame)
{
    PostListener listener;
    {
        std::lock_guard lock(Process().m_stateLock);
        listener = Process().m_postListener;
    }
    return listener ? listener(device, frame) : E_INVALIDARG;
}

int32_t CLtvDdrLibrary::StreamErrorTrampoline(int32_t device, int32_t objectType, int32_t objectIndex, int32_t frame)
{
    StreamErrorListener listener;
    {
        std::lock_guard lock(Process().m_stateLock);
        listener = Process().m_streamErrorListener;
    }
    return listener ? listener(device, objectType, objectIndex, frame) : E_INVALIDARG;
}

} // namespace orvia
