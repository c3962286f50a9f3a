#include "output/external/FrameBufferExternalLibrary.h"

#include "output/external/StreamingVideoCaller.h"
#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace orvia {

namespace {

constexpr const char* kLoadLogChannel = "SplashScreen";
constexpr int32_t kLoadedLogLevel = 1;
constexpr int32_t kLoadFailedLogLevel = 3;

void LogLibraryLoad(int32_t level, const char* format, const std::string& path, int32_t error = 0)
{
    CLogger& log = CLogger::Instance();
    if (!log.IsEnabled())
        return;
    char line[1024];
    std::snprintf(line, sizeof line, format, path.c_str(), error);
    log.LogToChannel(line, kLoadLogChannel, level);
}

} // namespace

struct CFrameBufferExternalLibrary::Exports
{
    OrviaDevAddReferenceFn addReference = nullptr;
    OrviaDevReleaseReferenceFn releaseReference = nullptr;
    OrviaDevCreateDeviceFn createDevice = nullptr;
    OrviaDevCountFn getDeviceCount = nullptr;
    OrviaDevGetDeviceFn getDevice = nullptr;
    OrviaDevCountFn getInterfaceVersion = nullptr;
    OrviaDevTransactFn transactInterfaceVersion = nullptr;
    OrviaDevGetDeviceFn createUpstreamDevice = nullptr;
    OrviaDevGetDeviceFn createDownstreamDevice = nullptr;
    OrviaDevCountFn getUpstreamDeviceCount = nullptr;
    OrviaDevCountFn getDownstreamDeviceCount = nullptr;
    OrviaDevCountFn getOutputCount = nullptr;
    OrviaDevIndexFn getOutputFlags = nullptr;
    OrviaDevIndexFn getUpstreamDeviceIndex = nullptr;
    OrviaDevIndexFn getDownstreamDeviceIndex = nullptr;
    OrviaDevCountFn getStreamingVideoDeviceCount = nullptr;
    OrviaDevIndexFn getStreamingVideoCount = nullptr;
    OrviaDevStreamInterfaceFn getStreamingVideoInterface = nullptr;
    OrviaDevLibraryInformationFn getLibraryInformation = nullptr;
};

CFrameBufferExternalLibrary::CFrameBufferExternalLibrary(std::string path, std::string folder, int32_t* hr)
    : m_path(std::move(path)), m_folder(std::move(folder)), m_exports(std::make_unique<Exports>())
{
    const int32_t result = Load();
    if (result == ORVIA_DEV_S_OK)
        GetOutputCount();
    if (hr)
        *hr = result;
}

CFrameBufferExternalLibrary::~CFrameBufferExternalLibrary()
{
    Unload();
    m_wrappers.clear();
}

std::string CFrameBufferExternalLibrary::GetBaseName() const
{
    const size_t slash = m_path.find_last_of('/');
    std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

int32_t CFrameBufferExternalLibrary::Load()
{
    if (m_library)
        return ORVIA_DEV_S_OK;
    // The library is opened by its absolute path: no search path is set or
    // changed, so its companions must lie beside it and be found by it.
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string why;
    m_library = CCheckedLibrary::Open(m_path, m_folder, "plug-in folder", &failure, &why);
    if (!m_library) {
        const int32_t error = failure == CCheckedLibrary::Failure::Refused ? EACCES : ENOEXEC;
        LogLibraryLoad(kLoadFailedLogLevel, "Failed to load %s, error = %d", m_path, error);
        CLogger::Instance().Log(kLoadFailedLogLevel, kLoadLogChannel, "%s", why.c_str());
        return ORVIA_DEV_E_FAIL;
    }
    if (!LookUpExports()) {
        LogLibraryLoad(kLoadFailedLogLevel, "One or more external device functions not found in %s", m_path);
        Unload();
        return ORVIA_DEV_E_FAIL;
    }
    m_exports->addReference();
    TransactInterfaceVersion();
    LogLibraryLoad(kLoadedLogLevel, "%s loaded successfully", m_path);
    return ORVIA_DEV_S_OK;
}

bool CFrameBufferExternalLibrary::LookUpExports()
{
    Exports& e = *m_exports;
    e = Exports{};
    bool complete = true;
    auto find = [this, &complete](auto& slot, const char* name, bool required) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(m_library->Symbol(name));
        if (!slot && required)
            complete = false;
    };
    find(e.addReference, "AddFrameBufferExternalInterfaceReference", true);
    find(e.releaseReference, "ReleaseFrameBufferExternalInterfaceReference", true);
    find(e.getDeviceCount, "GetDeviceCount", true);
    find(e.createDevice, "CreateDevice", true);
    find(e.getDevice, "GetDevice", false);
    find(e.getInterfaceVersion, "GetInterfaceVersion", false);
    if (!e.getInterfaceVersion)
        m_version = 1;
    find(e.transactInterfaceVersion, "TransactInterfaceVersion", false);
    find(e.getLibraryInformation, "GetLibraryInformation", false);
    if (m_version == -1)
        m_version = e.getInterfaceVersion();
    if (m_version >= kOutputsVersion) {
        find(e.createUpstreamDevice, "CreateUpstreamDevice", true);
        find(e.createDownstreamDevice, "CreateDownstreamDevice", true);
        find(e.getUpstreamDeviceCount, "GetUpstreamDeviceCount", true);
        find(e.getDownstreamDeviceCount, "GetDownstreamDeviceCount", true);
        find(e.getOutputCount, "GetOutputCount", true);
        find(e.getOutputFlags, "GetOutputFlags", true);
        find(e.getUpstreamDeviceIndex, "GetUpstreamDeviceIndex", true);
        find(e.getDownstreamDeviceIndex, "GetDownstreamDeviceIndex", true);
    }
    if (m_version >= kStreamingVersion) {
        find(e.getStreamingVideoDeviceCount, "GetStreamingVideoDeviceCount", true);
        find(e.getStreamingVideoCount, "GetStreamingVideoCount", true);
        find(e.getStreamingVideoInterface, "GetStreamingVideoInterface", true);
    }
    return complete;
}

void CFrameBufferExternalLibrary::Unload()
{
    if (!m_library)
        return;
    if (m_exports->releaseReference)
        m_exports->releaseReference();
    *m_exports = Exports{};
    m_library.reset();
}

int32_t CFrameBufferExternalLibrary::AddReference()
{
    return m_exports->addReference ? m_exports->addReference() : 0;
}

int32_t CFrameBufferExternalLibrary::ReleaseReference()
{
    return m_exports->releaseReference ? m_exports->releaseReference() : 0;
}

OrviaDevice* CFrameBufferExternalLibrary::GetDevice(int32_t index)
{
    return m_exports->getDevice ? m_exports->getDevice(index) : nullptr;
}

int32_t CFrameBufferExternalLibrary::GetInterfaceVersion()
{
    if (m_version == -1)
        m_version = m_exports->getInterfaceVersion ? m_exports->getInterfaceVersion() : 1;
    return m_version;
}

std::string CFrameBufferExternalLibrary::GetLibraryInformation(const char* key) const
{
    if (!m_exports->getLibraryInformation || !key)
        return {};
    const char* text = m_exports->getLibraryInformation(key);
    if (!text)
        return {};
    // A text without its end is cut where the device texts are.
    return std::string(text, ::strnlen(text, kLibraryInformationLimit));
}

int32_t CFrameBufferExternalLibrary::TransactInterfaceVersion()
{
    return m_exports->transactInterfaceVersion ? m_exports->transactInterfaceVersion(kHostVersion) : 0;
}

OrviaDevice* CFrameBufferExternalLibrary::CreateUpstreamDevice(int32_t index)
{
    if (m_exports->createUpstreamDevice)
        return m_exports->createUpstreamDevice(index);
    return m_exports->createDevice ? m_exports->createDevice() : nullptr;
}

OrviaDevice* CFrameBufferExternalLibrary::CreateDownstreamDevice(int32_t index)
{
    return m_exports->createDownstreamDevice ? m_exports->createDownstreamDevice(index) : nullptr;
}

int32_t CFrameBufferExternalLibrary::GetUpstreamDeviceCount()
{
    return m_exports->getUpstreamDeviceCount ? m_exports->getUpstreamDeviceCount() : GetOutputCount();
}

int32_t CFrameBufferExternalLibrary::GetDownstreamDeviceCount()
{
    return m_exports->getDownstreamDeviceCount ? m_exports->getDownstreamDeviceCount() : 0;
}

int32_t CFrameBufferExternalLibrary::GetOutputCount()
{
    if (m_outputCount < 0 && m_library) {
        int32_t count = 0;
        if (m_exports->getOutputCount)
            count = m_exports->getOutputCount();
        else if (m_exports->getDeviceCount)
            count = m_exports->getDeviceCount();
        if (count < 0) {
            CLogger::Instance().Log(kLoadFailedLogLevel, kLoadLogChannel, "%s reports %d outputs: taken as none",
                                    m_path.c_str(), count);
            count = 0;
        }
        m_outputCount = count;
    }
    return m_outputCount < 0 ? 0 : m_outputCount;
}

int32_t CFrameBufferExternalLibrary::GetOutputFlags(int32_t local)
{
    return m_exports->getOutputFlags ? m_exports->getOutputFlags(local) : kDefaultOutputFlags;
}

int32_t CFrameBufferExternalLibrary::GetUpstreamDeviceIndex(int32_t local)
{
    if (m_exports->getUpstreamDeviceIndex)
        return m_exports->getUpstreamDeviceIndex(local);
    return local >= 0 && local < GetOutputCount() ? local : -1;
}

int32_t CFrameBufferExternalLibrary::GetDownstreamDeviceIndex(int32_t local)
{
    return m_exports->getDownstreamDeviceIndex ? m_exports->getDownstreamDeviceIndex(local) : -1;
}

int32_t CFrameBufferExternalLibrary::GetStreamingVideoDeviceCount()
{
    return m_exports->getStreamingVideoDeviceCount ? m_exports->getStreamingVideoDeviceCount() : 0;
}

int32_t CFrameBufferExternalLibrary::GetStreamingVideoCount(int32_t device)
{
    return m_exports->getStreamingVideoCount ? m_exports->getStreamingVideoCount(device) : 0;
}

int32_t CFrameBufferExternalLibrary::GetStreamingVideoInterface(int32_t device, int32_t stream,
                                                                CStreamingVideoCaller** out)
{
    if (!out)
        return ORVIA_DEV_E_POINTER;
    *out = nullptr;
    if (!m_exports->getStreamingVideoInterface)
        return ORVIA_DEV_E_FAIL;
    OrviaDevStream* raw = nullptr;
    const int32_t hr = m_exports->getStreamingVideoInterface(device, stream, &raw);
    if (hr < 0)
        return hr;
    if (!raw || !raw->fns) {
        CLogger::Instance().Log(kLoadFailedLogLevel, kLoadLogChannel, "%s gave no stream %d of device %d",
                                m_path.c_str(), stream, device);
        return ORVIA_DEV_E_POINTER;
    }
    const uint32_t key = (static_cast<uint32_t>(stream) << 16) | (static_cast<uint32_t>(device) & 0xFFFFu);
    std::unique_ptr<CStreamingVideoCaller>& wrapper = m_wrappers[key];
    if (!wrapper)
        wrapper = std::make_unique<CStreamingVideoCaller>(raw, GetInterfaceVersion());
    *out = wrapper.get();
    return hr;
}

} // namespace orvia
